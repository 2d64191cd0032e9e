// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

class QString;

// Giving memory back to the system once the game is done with it. Both are
// hints: where the system offers no way, they do nothing.
namespace Memory {

// A built-in file is part of the program's own mapped image, and reading it
// leaves its pages (and, on some systems, many pages around them) counted
// as the program's memory. Once what was read from it has been copied or
// decoded, this unmaps those pages again; a later read maps them anew from
// the file.
void letGoOfResourcePages(const QString &resource);

// Hands the free parts of the heap back to the system, as after a hidden
// window let go of its pictures.
void returnFreeHeap();

// From now on every large block (a decoded picture, a decoder's work
// buffers) gets pages of its own, which go back to the system the moment it
// is freed; by default the C library moves such blocks into the heap once
// one has been freed, where they keep the heap from shrinking.
void giveLargeBlocksTheirOwnPages();

} // namespace Memory
