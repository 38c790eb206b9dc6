// A fresh temporary directory that is the current directory for one test.
#pragma once
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

class TempDirScope : public support::ScratchDir {
public:
  TempDirScope() : support::ScratchDir("zorbfe") {}
};

inline void writeHostFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  support::writeFileBytes(name, bytes);
}

inline std::vector<unsigned char> readHostFile(const std::string& name) { return support::readFileBytes(name); }
