// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Memory.h"

#include <QResource>
#include <QString>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>

void Memory::letGoOfResourcePages(const QString &resource)
{
#if defined(Q_OS_LINUX)
    const QResource file(resource);
    if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression || file.size() <= 0)
        return;
    const auto *data = file.data();
    // Only pages of a loaded program image, which are read-only and come
    // back from the file unchanged; never heap memory.
    Dl_info image{};
    if (!data || dladdr(data, &image) == 0)
        return;
    // Reading one file maps its neighbours too, as far as the system's
    // read-ahead reaches, so the pages let go of are those of every built-in
    // file of that image met so far, which lie side by side.
    struct Span {
        const void *image = nullptr;
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
    };
    static Span span;
    const auto from = std::uintptr_t(data);
    const auto to = from + std::uintptr_t(file.size());
    if (span.image != image.dli_fbase)
        span = {image.dli_fbase, from, to};
    span.begin = std::min(span.begin, from);
    span.end = std::max(span.end, to);
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = span.begin / page * page;
    const auto end = (span.end + page - 1) / page * page;
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#else
    Q_UNUSED(resource);
#endif
}

void Memory::returnFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void Memory::giveLargeBlocksTheirOwnPages()
{
#if defined(__GLIBC__)
    // The C library's own starting threshold, held fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
