/*
 * Joins file name and reason into one message and throws it.
 */
#include "assets/data_error.h"

void failDataFile(const char* dosPath, const std::string& what) {
  throw DataFileError(std::string("Cannot read ") + dosPath + ": " + what);
}
