# Thin wrapper around CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test bench clean font-sheets

all: build

setup:
	scripts/setup

configure:
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD) --parallel $(JOBS)

run: setup build
	@# The web engine's sandbox cannot start as root.
	if [ "$$(id -u)" -eq 0 ]; then QTWEBENGINE_DISABLE_SANDBOX=1 $(BUILD)/bin/Kiltwick; else $(BUILD)/bin/Kiltwick; fi

test: setup build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS) --timeout 600 $(CTEST_ARGS)

bench: setup build
	cmake --build $(BUILD) --target bench_all --parallel $(JOBS)
	bench/run $(BUILD)

# Proof sheets of the eight board fonts, to look at: $(BUILD)/font-sheets/*.png
font-sheets: configure
	cmake --build $(BUILD) --target kw_font_sheets
	QT_QPA_PLATFORM=offscreen $(BUILD)/data/fonts/kw_font_sheets $(BUILD)/font-sheets

clean:
	rm -rf $(BUILD)
