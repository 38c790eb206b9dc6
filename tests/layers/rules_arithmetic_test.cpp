// The rules must give the same bits on every machine: outside the platform,
// the sound kit and the presentation (which only show things), no file calls
// a transcendental function of the C library, whose last bits differ between
// libraries and machines; base/float_math.h has the rules' own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::regex& libraryCall() {
  static const std::regex call(
      "(^|[^A-Za-z0-9_.>:])(std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|"
      "log1p|pow|cbrt|hypot|erf|tgamma|lgamma)[fl]?\\s*\\(");
  return call;
}

bool callsTheLibrary(const std::string& line) {
  const std::string code = line.substr(0, line.find("//"));
  return std::regex_search(code, libraryCall());
}

} // namespace

TEST(RulesArithmetic, TheCheckSeesLibraryCallsAndNothingElse) {
  for (const char* line : {"u.dx += std::sin(f / p);", "a = atanf(x) * 2;", "y = pow (b, 2.0);", "z=std::cos(t)"})
    EXPECT_TRUE(callsTheLibrary(line)) << line;
  for (const char* line : {"u.dx += sineOf(f / p);", "writeLog(x);", "catalog(3);", "// std::sin(x) was here",
                           "state.exp(1);", "std::sqrt(x);"})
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
