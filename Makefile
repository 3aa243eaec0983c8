# The two commands of the README, and their helpers.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test deps build test-cpp test-ui test-e2e bench clean

run: build
	scripts/with-display $(BUILD_DIR)/korvan-learn

test: build
	BUILD_DIR=$(BUILD_DIR) scripts/run-tests

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

test-cpp:
	ctest --test-dir $(BUILD_DIR) --output-on-failure

test-ui:
	cd ui && npm test

test-e2e:
	node --test e2e/

bench: build
	scripts/with-display sh -c '$(BUILD_DIR)/bench/startup_bench && $(BUILD_DIR)/bench/bridge_bench'
	$(BUILD_DIR)/bench/note_commands_bench


clean:
	rm -rf $(BUILD_DIR)
