# Set-up, build, test and run. Every target installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

.PHONY: deps configure build programs test demo run bench package clean

deps:
	scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(if $(QUIET),--log-level=WARNING)

configure: deps $(BUILD)/build.ninja

build: configure
	$(if $(QUIET),@echo "Building in $(BUILD)/ (a few minutes the first time)...")
	cmake --build $(BUILD) -j $(JOBS) $(if $(QUIET),-- --quiet)

# The programs alone, without the tests and their generated clips.
programs: configure
	$(if $(QUIET),@echo "Building the programs in $(BUILD)/ (a few minutes the first time)...")
	cmake --build $(BUILD) -j $(JOBS) --target skorrel skorrel-window skorrel-thumbnailer $(if $(QUIET),-- --quiet)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demo shows its own results, not the set-up's.
demo: QUIET = 1
demo: programs
	@scripts/demo $(BUILD)

run: programs
	$(BUILD)/skorrel

bench: build
	scripts/bench $(BUILD)

# A Debian package in $(BUILD)/: skorrel_<version>_<arch>.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
