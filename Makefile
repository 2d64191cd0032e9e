# The two front doors: `make run` and `make test` (plus `make bench`).
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench deps build clean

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
.PHONY: package
package: build
	cmake --build $(BUILD) --target package
