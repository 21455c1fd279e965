// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// The option scanner against a model of its description: random argument vectors, specifications
// and starting positions, with status, option, value pointer and position compared call after
// call, resumed scans included.
#include "fuzz.h"
#include "zrapputil.h"

#include <string_view>
#include <vector>

namespace {

struct Result {
  ZrError status;
  int32_t option;
  const char *value;
  int32_t position;

  bool operator==(const Result &) const = default;
};

// One call, step by step as the scanner is described, on plain views of the texts.
Result model(const std::vector<char *> &argv, std::string_view specification, int32_t position) {
  const int32_t argc = static_cast<int32_t>(argv.size());
  Result result{ZrError_Success, 0, nullptr, position};
  if (position < 0) {
    result.status = ZrError_TestCommandLineError;
    return result;
  }
  result.position = position == 0 ? 1 : position;
  if (result.position >= argc)
    return result;
  const char *argument = argv[result.position++];
  if (argument[0] != '-') {
    result.value = argument;
    return result;
  }
  const char letter = argument[1];
  const size_t match = letter == '\0' ? std::string_view::npos : specification.find(letter);
  if (match == std::string_view::npos) {
    result.status = ZrError_TestCommandLineError;
    result.value = argument;
    return result;
  }
  if (letter == ':') {
    result.status = ZrError_TestCommandLineError;
    return result;
  }
  result.option = static_cast<signed char>(letter);
  const bool takesValue = specification.substr(match + 1).starts_with(':');
  const bool attached = argument[2] != '\0';
  if (!takesValue) {
    if (attached)
      result.status = ZrError_TestCommandLineError;
  } else if (attached) {
    result.value = argument + 2;
  } else if (result.position >= argc) {
    result.status = ZrError_TestCommandLineError;
  } else {
    result.value = argv[result.position++];
  }
  return result;
}

// A starting or resuming position: mostly near the vector, sometimes anywhere in 32 bits.
int32_t positionFrom(fuzz::Input &input, int32_t argc) {
  uint8_t choice = input.byte();
  if (choice == 0xFF)
    return static_cast<int32_t>(input.u32());
  return static_cast<int32_t>(choice % (argc + 5)) - 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::Input input(data, size);
  const int32_t argc = 1 + input.byte() % 8;
  const std::string specification = input.text(12);
  std::vector<std::string> arguments;
  for (int32_t i = 1; i < argc; ++i)
    arguments.push_back(input.text(6));

  // The specification at any of the 16 places in an aligned block, after filler that an argument
  // may name.
  const fuzz::Placed specificationText(specification, input.byte() % 16,
                                       static_cast<char>(input.byte() | 1));
  // The vector has exactly argc elements, a null program name and no null after the last one:
  // the scanner must read neither.
  std::vector<fuzz::Text> texts;
  std::vector<char *> argv{nullptr};
  for (const std::string &argument : arguments) {
    texts.emplace_back(argument);
    argv.push_back(texts.back().get());
  }

  int32_t position = positionFrom(input, argc);
  for (int calls = 1 + input.byte() % 16; calls > 0; --calls) {
    if (input.byte() % 4 == 0)
      position = positionFrom(input, argc);
    const Result expected = model(argv, specificationText.get(), position);
    Result actual{static_cast<ZrError>(-1), 12345, specificationText.get(), position};
    char *value = const_cast<char *>(actual.value);
    actual.status = ZrAuGetOpt(argc, argv.data(), specificationText.get(), &actual.position,
                               &actual.option, &value);
    actual.value = value;
    FUZZ_CHECK(actual == expected);
    position = actual.position;
  }

  FUZZ_CHECK(specificationText.unchanged(specification));
  for (size_t i = 0; i < arguments.size(); ++i)
    FUZZ_CHECK(texts[i].unchanged(arguments[i]));
  return 0;
}
