# Tarvolt: `make play` starts the game, `make test` runs every test. Both install missing packages first.
BUILD ?= build
CMAKE_FLAGS ?=
PACKAGES := build-essential cmake ninja-build pkg-config git \
	libsdl2-dev libepoxy-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev \
	libimgui-dev libstb-dev libcpp-httplib-dev libcli11-dev fonts-dejavu-core \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri mesa-utils

.PHONY: deps build play test test-sanitize bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
		echo "Installing missing packages:" $$missing; \
		$$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

play: build
	./tools/play.sh $(BUILD)/tarvolt $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

# The tests again in an AddressSanitizer + UndefinedBehaviorSanitizer build (leaks of the GL
# driver and D-Bus are not ours, so leak checking is off).
test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLT_SANITIZE=ON
	cmake --build $(BUILD)-sanitize
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$$(nproc)

# Every level driven headless by the autopilots, as a table of time left, coins and stars.
validate-levels: build
	python3 tools/validate_levels.py --game $(BUILD)/tarvolt

bench: build
	./tools/run_benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
