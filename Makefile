# The two front doors: `make run` and `make test` (plus `make bench`).
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench deps build clean asan asan-build stress

run: build
	$(BUILD)/kivora

test: build
	ctest --test-dir $(BUILD) --output-on-failure

bench: build
	bench/run $(BUILD)

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD)

clean:
	rm -rf $(BUILD)/CMakeFiles $(BUILD)/CMakeCache.txt $(BUILD)/kivora

# The Debian package, kivora_<version>_<arch>.deb in the build folder.
.PHONY: package screenshot
package: build
	cmake --build $(BUILD) --target package

# docs/screenshot.png, remade from a play-through (after the pictures change).
screenshot: build
	scripts/make-screenshot $(BUILD)

# The sanitizer build in its own directory: every test under AddressSanitizer
# and UndefinedBehaviorSanitizer (`make asan`), and the random player's long
# run against it (`make stress`, EVENTS= sets its length, SEED= its seed).
ASAN_BUILD ?= build-asan
EVENTS ?= 100000
SEED ?=

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKIVORA_SANITIZE=ON
	cmake --build $(ASAN_BUILD)

asan: asan-build
	ctest --test-dir $(ASAN_BUILD) --output-on-failure

stress: asan-build
	. $(ASAN_BUILD)/sanitizer-env.sh && tests/monkey/monkey --binary $(ASAN_BUILD)/kivora \
	    --events $(EVENTS) $(if $(SEED),--seed $(SEED)) --out $(ASAN_BUILD)/stress
