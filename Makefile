# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD       ?= build
BUILD_ASAN  ?= build-asan
BUILD_REL   ?= build-release
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-asan release bench format clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: the tests and benchmarks are left for `make test` and `make bench`. Its
# resources are read from the source tree, so nothing else need be built first.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target password
	@mkdir -p run
	cd run && ../$(BUILD)/app/password

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPASSWORD_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The optimised program and benchmarks: -O3 brings warnings of its own, so CI compiles this too.
release: deps
	cmake -S . -B $(BUILD_REL) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD_REL) -j $(JOBS) --target release_programs

bench: release
	@for b in $(BUILD_REL)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_REL)

# One PNG per window under Xvfb, for a person to look at: the plain windows, each of the six themes at
# default font sizes 7, 10 and 16 (build/screenshots/<theme>-<size>/), and a set at 200 % scaling.
SCREENSHOT_THEMES ?= myblue classicwood earth "smooth wood" air "blue velvet"
SCREENSHOT_SIZES  ?= 7 10 16
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target view_screenshots
	xvfb-run -a -s "-screen 0 1280x1024x24" sh -c ' \
	  shots=$(BUILD)/platform/view/view_screenshots; out=$(BUILD)/screenshots; \
	  $$shots $$out && \
	  for theme in $(SCREENSHOT_THEMES); do for size in $(SCREENSHOT_SIZES); do \
	    $$shots "$$out/$$theme-$$size" "$$theme" $$size >/dev/null || exit 1; done; done && \
	  QT_SCALE_FACTOR=2 $$shots $$out/200 && \
	  QT_SCALE_FACTOR=2 $$shots "$$out/200/myblue-10" myblue 10 >/dev/null'
.PHONY: screenshots
