# Tarvolt: `make play` starts the game, `make test` runs every test. Both install missing packages first.
BUILD ?= build
# `make install` puts the game under PREFIX (DESTDIR stages it elsewhere, as packagers do).
PREFIX ?= /usr/local
DESTDIR ?=
CMAKE_FLAGS ?=
WEB_JOBS ?= 4
PACKAGES := build-essential cmake ninja-build pkg-config git \
	libsdl2-dev libepoxy-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev \
	libimgui-dev libstb-dev libcpp-httplib-dev libssl-dev libcurl4-openssl-dev libcli11-dev fonts-dejavu-core \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri mesa-utils desktop-file-utils \
	clang libclang-rt-14-dev
# The fuzz targets: clang with libFuzzer, ASan and UBSan, in a build directory of their own.
FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scene scene_play template ui_theme clip_recipes ad_settings mesh_desc input_script run_file switch_document games_catalogue

# The browser build: Debian's emscripten, the optimiser's acorn and chromium for the tests; the
# libraries compiled for the browser come from Debian's source packages (tools/web/build_deps.sh).
WEB_BUILD ?= build-web
WEB_PACKAGES := build-essential cmake ninja-build emscripten node-acorn chromium dpkg-dev tcl fonts-dejavu-core
WEB_PORT ?= 8642
# emscripten's optimiser loads acorn from Debian's folder of node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs EM_CACHE=/usr/share/emscripten/cache

.PHONY: deps build install play test test-sanitize fuzz-build fuzz fuzz-smoke bench clean web-deps web web-serve web-test web-bench

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
		echo "Installing missing packages:" $$missing; \
		$$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

web-deps:
	@missing=$$(for p in $(WEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
		echo "Installing missing packages:" $$missing; \
		$$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi
	$(WEB_ENV) tools/web/build_deps.sh $(WEB_BUILD)/third_party

$(WEB_BUILD)/cmake/build.ninja:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
		-DTARVOLT_WEB_PREFIX=$(CURDIR)/$(WEB_BUILD)/third_party/prefix -DTARVOLT_WEB_OUT=$(CURDIR)/$(WEB_BUILD) $(CMAKE_FLAGS)

# The page: build-web/index.html with tarvolt.js, tarvolt.wasm and tarvolt.data beside it.
web: web-deps $(WEB_BUILD)/cmake/build.ninja
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j$(WEB_JOBS)

# Serves the page on the loopback only.
web-serve: web
	@echo "Tarvolt at http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The browser tests: puppeteer-core from the committed lock (no browser of its own: Debian's
# chromium), the page and the native game (the reference drives) built first. WEB_SHOTS=DIR keeps
# the screenshots.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

web-test: web build tests/web/node_modules/.package-lock.json
	cd tests/web && TARVOLT_SITE=$(CURDIR)/$(WEB_BUILD) TARVOLT_SHOTS=$(WEB_SHOTS) node --test --test-concurrency=1 web.test.js

# The browser build's download, start-up and frame rates beside the native game's (figures only).
web-bench: web build tests/web/node_modules/.package-lock.json
	cd tests/web && TARVOLT_SITE=$(CURDIR)/$(WEB_BUILD) node bench.js

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

play: build
	./tools/play.sh $(BUILD)/tarvolt $(ARGS)

# clang is looked for when the tests run, after deps may have installed it.
test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)
	@if command -v clang++ >/dev/null 2>&1; then $(MAKE) fuzz-smoke; else echo "clang++ not found: the fuzz targets are not run"; fi

# The tests again in an AddressSanitizer + UndefinedBehaviorSanitizer build (leaks of the GL
# driver and D-Bus are not ours, so leak checking is off).
test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLT_SANITIZE=ON
	cmake --build $(BUILD)-sanitize
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$$(nproc)

# Every level driven headless by the autopilots, as a table of time left, coins and stars.
validate-levels: build
	python3 tools/validate_levels.py --game $(BUILD)/tarvolt

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVOLT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets

# Each fuzz target for a few seconds from its committed corpus, as CTest tests.
fuzz-smoke: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz -j$$(nproc)

# Each fuzz target for FUZZ_SECONDS; new inputs and any crash land in $(FUZZ_BUILD)/fuzz-work/<target>/.
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		work=$(FUZZ_BUILD)/fuzz-work/$$t; mkdir -p $$work; \
		echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 \
			-dict=tests/fuzz/json.dict -artifact_prefix=$$work/ -print_final_stats=1 \
			$$work tests/fuzz/corpus/$$t || exit 1; \
	done

bench: build
	./tools/run_benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(FUZZ_BUILD)
