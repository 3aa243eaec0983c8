# The two commands of the README, and their helpers.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test deps build lint format test-cpp test-ui test-e2e fuzz bench clean

run: build
	scripts/with-display $(BUILD_DIR)/korvan-learn

# Lint first: a style or import-direction violation fails the run before any test layer.
test: lint
	$(MAKE) build
	BUILD_DIR=$(BUILD_DIR) scripts/run-tests

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

CPP_FILES = $(shell find shell src tests bench -name '*.cpp' -o -name '*.h')
PRETTIER = ui/node_modules/.bin/prettier

# Every checker runs, then the target fails if any of them found something.
lint: deps
	@status=0; \
	echo "clang-format: $(words $(CPP_FILES)) C++ files"; \
	clang-format --dry-run --Werror $(CPP_FILES) || status=1; \
	echo "eslint: ui/"; \
	(cd ui && node_modules/.bin/eslint --max-warnings 0 .) || status=1; \
	echo "prettier: ui/ e2e/"; \
	$(PRETTIER) --check --log-level warn ui e2e || status=1; \
	exit $$status

format: deps
	clang-format -i $(CPP_FILES)
	$(PRETTIER) --write --log-level warn ui e2e

test-cpp:
	ctest --test-dir $(BUILD_DIR) --output-on-failure

test-ui:
	cd ui && npm test

test-e2e:
	node --test e2e/

# Each fuzz target for FUZZ_SECONDS (the test run gives each 10 s).
FUZZ_SECONDS ?= 300
fuzz: deps
	scripts/run-fuzz $(FUZZ_SECONDS)

bench: build
	scripts/with-display sh -c '$(BUILD_DIR)/bench/startup_bench && $(BUILD_DIR)/bench/bridge_bench'
	node bench/window_bench.mjs
	node bench/formula_bench.mjs
	$(BUILD_DIR)/bench/note_commands_bench
	$(BUILD_DIR)/bench/backup_export_bench
	cd ui && KORVAN_TEST_HOST=$(abspath $(BUILD_DIR))/korvan-test-host npx vitest bench --run study import-export
	cd ui && KORVAN_TEST_HOST=$(abspath $(BUILD_DIR))/korvan-test-host npx vitest bench --run decks/detail
	cd ui && npx vitest bench --run cards/dialog
	$(BUILD_DIR)/bench/backup_restore_bench
	cd ui && KORVAN_TEST_HOST=$(abspath $(BUILD_DIR))/korvan-test-host npx vitest bench --run statistics
	cd ui && KORVAN_TEST_HOST=$(abspath $(BUILD_DIR))/korvan-test-host npx vitest bench --run overview


clean:
	rm -rf $(BUILD_DIR) build-fuzz
