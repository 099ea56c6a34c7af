# The project's commands; see README.md.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)

.PHONY: all deps test demo bench fuzz asan tsan stress dist clean windows windows-deps test-windows format format-check
.PHONY: web test-web

all: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/install-deps.sh base

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: all
	examples/run-demo.sh $(BUILD)

# Same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DHALVANE_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# The loader's and the find's tests, the code that runs on threads, built with
# ThreadSanitizer and run many times over.
TSAN_REPEAT ?= 20
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_TSAN=ON
	cmake --build build-tsan -j $(JOBS) --target halvane_tests
	TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/halvane_tests \
	  --gtest_filter='PackageReader*:FindTest.ManyStripes*' --gtest_repeat=$(TSAN_REPEAT) --gtest_brief=1

# The runner killed at random moments during a backup and a write, many
# times; KILL_SEED replays a run that failed.
KILL_RUNS ?= 300
stress: all
	$(BUILD)/tests/stress/halvane_kill_stress $(BUILD)/halvane-pack $(BUILD)/halvane $(KILL_RUNS) $(KILL_SEED)

bench: deps
	@tools/install-deps.sh bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHALVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	tests/bench/run.sh build-bench

fuzz:
	@tools/install-deps.sh ci
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DHALVANE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# What a script author hands out: the runner without debug information and
# the packer that packs behind it (see "For players" in README.md). SDL2 is
# built once from Debian's source into build-dist/deps and linked in, with
# libpng, zlib and the C++ runtime; the programs are held to glibc 2.31 and
# the runner is tried headless and in a window (e2e.dist_symbols,
# e2e.window, e2e.no_window_box; the window tests are skipped without Xvfb).
DIST ?= dist
dist: deps
	@tools/install-deps.sh dist
	tools/dist-deps.sh build-dist/deps
	cmake -S . -B build-dist -DCMAKE_BUILD_TYPE=Release -DHALVANE_DIST=ON \
	  -DHALVANE_DIST_DEPS=$(abspath build-dist)/deps
	cmake --build build-dist -j $(JOBS) --target halvane halvane-pack
	mkdir -p $(DIST)
	strip -o $(DIST)/halvane build-dist/halvane
	strip -o $(DIST)/halvane-pack build-dist/halvane-pack
	ctest --test-dir build-dist -R '^e2e\.(dist_symbols|window|no_window_box)$$' --output-on-failure
	$(DIST)/halvane-pack pack examples/demo.txt -o build-dist/demo-editor >/dev/null
	@ls -l $(DIST)/halvane $(DIST)/halvane-pack build-dist/demo-editor | awk '{ print $$5, $$9 }'

# The Windows build, crossed with mingw-w64: halvane.exe and halvane-pack.exe,
# each one file with everything linked in. Its libraries are built once
# from Debian's source packages into $(WINBUILD)/deps.
WINBUILD ?= build-windows
windows-deps:
	@tools/install-deps.sh windows
	tools/windows-deps.sh $(WINBUILD)/deps

$(WINBUILD)/CMakeCache.txt:
	cmake -S . -B $(WINBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHALVANE_WINDOWS_DEPS=$(abspath $(WINBUILD))/deps

windows: windows-deps $(WINBUILD)/CMakeCache.txt
	cmake --build $(WINBUILD) -j $(JOBS) --target halvane halvane-pack

# The Windows build's tests under wine (see "Windows" in README.md).
test-windows: windows-deps $(WINBUILD)/CMakeCache.txt
	cmake --build $(WINBUILD) -j $(JOBS)
	tools/windows-test.sh $(WINBUILD) $(JOBS)

# The runner for browsers, built with Debian's emscripten into
# $(WEBBUILD)/halvane-web.html, the page that `halvane-pack pack --web`
# packs a script into (copied beside the packer); see "Browser" in README.md.
WEBBUILD ?= build-web
export NODE_PATH ?= /usr/share/nodejs
web: all
	@tools/install-deps.sh web
	emcmake cmake -S . -B $(WEBBUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(WEBBUILD) -j $(JOBS)
	cp $(WEBBUILD)/halvane-web.html $(BUILD)/halvane-web.html

# The demo tour and a table of the end-to-end cases in headless Chromium,
# held to the headless runner's traces, files and screenshots.
test-web: web
	tests/web/run.sh $(BUILD)

# Every C++ file of the tree in the project's style (.clang-format);
# format-check fails on one that is not, naming it. CI runs the check.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
format:
	$(FORMAT_FILES) | xargs -0 clang-format -i
format-check:
	$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN) build-tsan build-bench build-fuzz build-dist $(DIST) $(WINBUILD)
	rm -rf $(WEBBUILD)
