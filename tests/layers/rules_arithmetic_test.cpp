// The rules must give the same bits on every machine: outside the platform,
// the sound kit and the presentation (which only show things), no file calls
// a transcendental function of the C library, whose last bits differ between
// libraries and machines; base/float_math.h has the rules' own.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* libraryFunctions[] = {"sin",   "cos",  "tan",  "asin",  "acos",  "atan",   "atan2", "sinh",
                                            "cosh",  "tanh", "exp",  "exp2",  "expm1", "log",    "log2",  "log10",
                                            "log1p", "pow",  "cbrt", "hypot", "erf",   "tgamma", "lgamma"};

bool partOfName(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// `name` at `at` is a call of the library's function: not part of a longer
// name, not a member (. or ->) nor of another namespace than std, then an
// optional f or l suffix and an opening parenthesis.
bool isLibraryCall(const std::string& code, std::size_t at, const std::string& name) {
  std::size_t before = at;
  if (before >= 5 && code.compare(before - 5, 5, "std::") == 0) before -= 5;
  if (before > 0) {
    const char c = code[before - 1];
    if (partOfName(c) || c == '.' || c == '>' || c == ':') return false;
  }
  std::size_t after = at + name.size();
  if (after < code.size() && (code[after] == 'f' || code[after] == 'l')) ++after;
  while (after < code.size() && code[after] == ' ') ++after;
  return after < code.size() && code[after] == '(';
}

bool callsTheLibrary(const std::string& line) {
  const std::string code = line.substr(0, line.find("//"));
  for (const std::string name : libraryFunctions) {
    for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
      if (isLibraryCall(code, at, name)) return true;
  }
  return false;
}

} // namespace

TEST(RulesArithmetic, TheCheckSeesLibraryCallsAndNothingElse) {
  for (const char* line : {"u.dx += std::sin(f / p);", "a = atanf(x) * 2;", "y = pow (b, 2.0);", "z=std::cos(t)"})
    EXPECT_TRUE(callsTheLibrary(line)) << line;
  for (const char* line : {"u.dx += sineOf(f / p);", "writeLog(x);", "catalog(3);", "// std::sin(x) was here",
                           "state.exp(1);", "std::sqrt(x);", "p->log(2);", "other::cos(1);", "sinus(2);"})
    EXPECT_FALSE(callsTheLibrary(line)) << line;
}

TEST(RulesArithmetic, NoRuleCallsTheLibrarysTranscendentalFunctions) {
  const fs::path src = fs::path(ZORB_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    if (rel.rfind("platform/", 0) == 0 || rel.rfind("sound/", 0) == 0 || rel.rfind("presentation/", 0) == 0) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      EXPECT_FALSE(callsTheLibrary(line)) << "src/" << rel << ":" << number << ": " << line;
  }
  EXPECT_GT(files, 50);
}
