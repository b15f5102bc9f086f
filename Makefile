# The two commands of the README. Both set up the machine first (only missing packages).
BUILD ?= build
JOBS ?= $(shell nproc)
# extra ctest options, e.g. CTEST_ARGS="--repeat until-pass:2"
CTEST_ARGS ?=

.PHONY: run test setup build clean screenshots serve web web-deps

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/doorsight $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# the README's pictures of the main screens, taken by the demo flow
screenshots: build
	./$(BUILD)/doorsight flow assets/flows/demo.yaml --artifacts docs/screenshots

# The browser build's libraries, compiled once per machine into ~/.cache/doorsight-web; web-deps.sh
# prints the prefix it checked or built, which cmake/WebDependencies.cmake reads (-DDOORSIGHT_WEB_PREFIX).
web-deps:
	./scripts/setup.sh --web
	./scripts/web-deps.sh >/dev/null

# The app in the browser: build-web/ holds the page (index.html, doorsight.js, .wasm, .data). It
# carries the native build's generated assets and expansion archive, so that build comes first.
WEB_BUILD ?= build-web
export NODE_PATH ?= /usr/share/nodejs
# The prefix is the one this run checked: worked out a second time on a busy machine it once came
# out different, and the configure step found no such folder.
web: build
	./scripts/setup.sh --web
	prefix=$$(./scripts/web-deps.sh) && emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DDOORSIGHT_WEB_PREFIX="$$prefix" -DDOORSIGHT_NATIVE_BUILD=$(abspath $(BUILD))
	cmake --build $(WEB_BUILD) -j $(JOBS)

# the browser build (make web) on this machine, at the address it prints
serve:
	python3 scripts/serve.py $(WEB_BUILD)

clean:
	rm -rf $(BUILD)
