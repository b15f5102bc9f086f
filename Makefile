# The two commands of the README. Both set up the machine first (only missing packages).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build clean screenshots serve

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/doorsight $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# the README's pictures of the main screens, taken by the demo flow
screenshots: build
	./$(BUILD)/doorsight flow assets/flows/demo.yaml --artifacts docs/screenshots

# the browser build (make web) on this machine, at the address it prints
serve:
	python3 scripts/serve.py build-web

clean:
	rm -rf $(BUILD)
