// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the libzrapputil authors

// An outside C++ program as MinGW users write them, built against the unpacked package: file and
// string streams, locales, regular expressions, threads, std::function, <random> and the Windows
// API around the library's C functions and its C++ layer. A C++ runtime built for another C
// runtime than the program's own fails in the mix of these (the streams' locale set-up first), so
// the program uses them all, the way a real one would, and prints what it finds: the driver
// compares the whole output with the expected one. Every line the program prints goes through
// std::cout or ZrAuPrintf, alternately, so that they come out in program order only when the
// program and zrapputil.dll share one C runtime's buffers.
#include <zrapputil.hpp>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

int failures = 0;

void check(bool condition, const std::string &what) {
  if (!condition) {
    ++failures;
    std::cout << "FAILED: " << what << std::endl;
  }
}

// A locale of the program's own: digits grouped by three with an apostrophe, a comma before the
// fraction, as a settings file of the program's users might ask for.
struct Grouped : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '\''; }
  std::string do_grouping() const override { return "\3"; }
};

// The settings file that the program writes and reads back: "name = value" lines, comments and
// blank lines among them.
const char *const kSettings[] = {
    "# device settings",
    "count = 12",
    "offset=-40",
    "",
    "gain = 0.75",
    "  label = front panel",
    "# retries are counted",
    "retries = 3",
    "not a setting",
    "channels=4",
};

std::string directoryOf(const std::string &path) {
  std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The module's own path, through the Windows API.
std::string modulePath(HMODULE module) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, length);
}

void writeSettings(const std::string &name) {
  std::ofstream out(name, std::ios::trunc);
  for (const char *line : kSettings)
    out << line << '\n';
  check(static_cast<bool>(out), "writing " + name);
}

// The settings read back, each value checked by the library's parsers: the numbers that it takes
// go into a table keyed by name, the text values into the map.
struct Settings {
  zrau::Table numbers;
  std::map<std::string, std::string> texts;
  int ignored = 0;
};

Settings readSettings(const std::string &name) {
  Settings settings;
  check(settings.numbers.create(7) == ZrError_Success, "creating the table");
  const std::regex assignment(R"(^\s*([a-z]+)\s*=\s*(.*?)\s*$)");
  const std::regex comment(R"(^\s*(#.*)?$)");
  std::ifstream in(name);
  check(in.is_open(), "opening " + name);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch match;
    if (std::regex_match(line, comment))
      continue;
    if (!std::regex_match(line, match, assignment)) {
      ++settings.ignored;
      continue;
    }
    std::string key = match[1];
    std::string value = match[2];
    int32_t number = 0;
    if (ZrAuGetArgValS32(value.c_str(), &number, 0) == ZrError_Success)
      check(settings.numbers.insert(key, static_cast<uintptr_t>(number)) == ZrError_Success,
            "inserting " + key);
    else
      settings.texts[key] = value;
  }
  return settings;
}

void showSettings(Settings &settings) {
  // The table's order is its own: sorted here, so that the output is the same on every run.
  std::vector<std::pair<std::string, int32_t>> entries;
  for (const zrau::Table::Entry &entry : settings.numbers)
    entries.emplace_back(std::string(entry.key), static_cast<int32_t>(entry.value));
  std::sort(entries.begin(), entries.end());
  for (const auto &[key, value] : entries)
    ZrAuPrintf("number %s = %d\n", key.c_str(), static_cast<int>(value));
  for (const auto &[key, value] : settings.texts) {
    float gain = 0;
    if (ZrAuGetArgValF32(value.c_str(), &gain) == ZrError_Success)
      std::cout << "fraction " << key << " = " << std::fixed << std::setprecision(3) << gain
                << std::defaultfloat << '\n';
    else
      std::cout << "text " << key << " = '" << value << "'\n";
  }
  ZrAuPrintf("ignored %d line(s)\n", settings.ignored);
  uintptr_t count = 0;
  check(settings.numbers.find("count", count) == ZrError_Success && count == 12, "finding count");
  // A missing key finds the value 0.
  check(settings.numbers.erase("count") == ZrError_Success &&
            settings.numbers.find("count", count) == ZrError_Success && count == 0,
        "erasing count");
}

// Numbers as the streams format them, in the classic locale and in the program's own.
void formatNumbers() {
  std::ostringstream classic;
  classic.imbue(std::locale::classic());
  classic << 1234567 << ' ' << std::hex << std::showbase << 48879 << std::dec << std::noshowbase
          << ' ' << std::setw(8) << std::setfill('.') << 42 << ' ' << std::scientific
          << std::setprecision(2) << 12345.678;
  std::cout << "classic: " << classic.str() << '\n';

  std::ostringstream grouped;
  grouped.imbue(std::locale(std::locale::classic(), new Grouped));
  grouped << 1234567 << ' ' << std::fixed << std::setprecision(2) << 9876543.25;
  ZrAuPrintf("grouped: %s\n", grouped.str().c_str());

  // And read back in the same locale: the separators are taken as the locale defines them.
  std::istringstream in("7'654'321 0,5");
  in.imbue(std::locale(std::locale::classic(), new Grouped));
  long whole = 0;
  double half = 0;
  in >> whole >> half;
  check(in && whole == 7654321 && half == 0.5, "reading grouped numbers");
  std::cout << "read back: " << whole << " and " << half << '\n';

  const std::ctype<char> &ctype = std::use_facet<std::ctype<char>>(std::locale::classic());
  std::string shout = "quiet words";
  ctype.toupper(&shout[0], &shout[0] + shout.size());
  ZrAuPrintf("upper: %s\n", shout.c_str());
}

// Work shared among threads: each splits its own line with the library, sums the fields, adds the
// sum to the shared results under one mutex and writes it into a file of its own, which the main
// thread reads back. (A stream made in a thread other than the first is where a C++ runtime built
// for another C runtime fails first.)
void countInThreads() {
  const std::vector<std::string> lines = {"3,1,4,1,5", "9,2,6", "5,3,5,8,9,7", "9,3"};
  std::mutex mutex;
  std::vector<std::pair<std::size_t, long>> sums;
  long total = 0;
  std::vector<std::thread> threads;
  for (std::size_t index = 0; index < lines.size(); ++index)
    threads.emplace_back([&, index] {
      zrau::Tokens tokens;
      long sum = 0;
      if (tokens.split(lines[index], ',') == ZrError_Success)
        for (std::string_view token : tokens)
          sum += std::stol(std::string(token));
      std::ofstream part("part" + std::to_string(index) + ".txt");
      part << lines[index] << " sums to " << sum << '\n';
      std::lock_guard<std::mutex> lock(mutex);
      sums.emplace_back(index, sum);
      total += sum;
    });
  for (std::thread &thread : threads)
    thread.join();
  std::sort(sums.begin(), sums.end());
  std::ostringstream out;
  for (const auto &[index, sum] : sums)
    out << (index == 0 ? "" : " ") << index << ':' << sum;
  std::cout << "thread sums: " << out.str() << ", total " << total << '\n';
  const std::regex written(R"(^([0-9,]+) sums to ([0-9]+)$)");
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::ifstream part("part" + std::to_string(index) + ".txt");
    std::string line;
    std::smatch match;
    check(std::getline(part, line) && std::regex_match(line, match, written) &&
              match[1] == lines[index] && std::stol(match[2]) == sums[index].second,
          "reading back part" + std::to_string(index) + ".txt: " + line);
  }
}

// A command table of std::function, as programs dispatch their verbs.
void dispatch(const std::vector<std::string> &words) {
  std::map<std::string, std::function<std::string(const std::string &)>> commands;
  commands["name"] = [](const std::string &argument) {
    uint32_t code = 0;
    if (ZrAuGetArgValU32(argument.c_str(), &code, 0) != ZrError_Success)
      return std::string("not a code");
    return std::string(zrau::errorName(static_cast<ZrError>(code)));
  };
  commands["reverse"] = [](std::string argument) {
    std::reverse(argument.begin(), argument.end());
    return argument;
  };
  auto scale = [](const std::string &argument, double factor) {
    std::ostringstream out;
    out << ZrAuStrtod(argument.c_str(), nullptr) * factor;
    return out.str();
  };
  commands["double"] = std::bind(scale, std::placeholders::_1, 2.0);
  for (std::size_t index = 0; index + 1 < words.size(); index += 2) {
    auto command = commands.find(words[index]);
    std::string result =
        command == commands.end() ? "unknown command" : command->second(words[index + 1]);
    ZrAuPrintf("%s %s -> %s\n", words[index].c_str(), words[index + 1].c_str(), result.c_str());
  }
}

// Random numbers from fixed seeds: the standard's generator, whose sequence the standard fixes,
// and the library's own.
void randomNumbers() {
  std::mt19937 engine; // the default seed, 5489
  std::ostringstream out;
  for (int i = 0; i < 3; ++i)
    out << engine() << ' ';
  engine.discard(9996);
  out << "10000th " << engine();
  std::cout << "mt19937: " << out.str() << '\n';
  uint32_t seed = 1;
  std::string values;
  for (int i = 0; i < 4; ++i)
    values += (i == 0 ? "" : " ") + std::to_string(ZrAuRand16(&seed));
  ZrAuPrintf("rand16: %s\n", values.c_str());
}

// The Windows API beside the streams: the library's DLLs where the program lies, a file written
// with WriteFile and read with a stream, text converted to UTF-16 and back.
void windowsCalls(const std::string &program) {
  std::string folder = directoryOf(program);
  for (const char *dll : {"zrapputil.dll", "zros.dll"}) {
    HMODULE module = GetModuleHandleA(dll);
    std::string where = module != nullptr ? directoryOf(modulePath(module)) : std::string();
    std::cout << dll
              << (module == nullptr                               ? " not loaded"
                  : lstrcmpiA(where.c_str(), folder.c_str()) == 0 ? " beside the program"
                                                                  : " elsewhere: " + where)
              << '\n';
  }

  HANDLE file = CreateFileA("raw.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  check(file != INVALID_HANDLE_VALUE, "CreateFileA");
  const char text[] = "written by WriteFile\r\n";
  DWORD written = 0;
  check(WriteFile(file, text, sizeof text - 1, &written, nullptr) && written == sizeof text - 1,
        "WriteFile");
  CloseHandle(file);
  std::ifstream in("raw.txt", std::ios::binary);
  std::string line;
  std::getline(in, line);
  check(line == "written by WriteFile\r", "reading raw.txt back");
  in.seekg(0, std::ios::end);
  ZrAuPrintf("raw.txt: %d bytes\n", static_cast<int>(in.tellg()));

  const char utf8[] = "caf\xc3\xa9 \xe2\x82\xac";
  wchar_t wide[32];
  int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 32);
  char back[32];
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, sizeof back, nullptr, nullptr);
  check(bytes > 0 && std::string(back) == utf8, "UTF-8 through UTF-16 and back");
  std::cout << "UTF-16 units: " << units - 1 << ", last U+" << std::hex << std::uppercase
            << static_cast<unsigned>(wide[units - 2]) << std::dec << std::nouppercase << '\n';
}

// The command line, scanned by the C++ layer.
std::vector<std::string> scanOptions(int argc, char **argv, std::string &settingsName) {
  std::vector<std::string> words;
  for (const zrau::Option &option : zrau::Options(argc, argv, "s:v")) {
    if (option.status != ZrError_Success)
      ZrAuPrintf("refused %s: %s\n", argv[option.position - 1], zrau::errorName(option.status));
    else if (option.letter == 's')
      settingsName = option.value;
    else if (option.letter == 'v')
      std::cout << "verbose\n";
    else
      words.emplace_back(option.value);
  }
  return words;
}

} // namespace

int main(int argc, char **argv) {
  std::string settingsName = "settings.txt";
  std::vector<std::string> words = scanOptions(argc, argv, settingsName);
  writeSettings(settingsName);
  Settings settings = readSettings(settingsName);
  showSettings(settings);
  formatNumbers();
  countInThreads();
  dispatch(words);
  randomNumbers();
  windowsCalls(modulePath(nullptr));
  // Exceptions through the static C++ runtime's unwinder.
  try {
    (void)std::stoi("not a number");
    check(false, "std::stoi accepted a word");
  } catch (const std::invalid_argument &) {
    std::cout << "std::stoi refused a word\n";
  }
  std::cout << std::flush;
  ZrAuPrintf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
