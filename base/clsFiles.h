#pragma once
// Lists every file of a folder and of all its sub-folders once, and hands the
// list out by 1-based index as full paths or bare file names.
//
// The order is the same on every machine: each folder's entries sorted by name
// without regard to case (ties by bytes), names that start with a dot skipped,
// the folder's own files first and its sub-folders breadth-first after them.

#include <cstdint>
#include <string>
#include <vector>

class clsFiles {
 public:
  // Makes the listing. A folder that is missing or cannot be read adds nothing.
  void Initialize(const std::string& pPath);

  // The folder path given to Initialize, unchanged.
  const std::string& Path() const { return mPath; }

  // Full path of file pIndex (1 to Count): the folder path, '/', the name.
  std::string FileNamePath(std::int32_t pIndex) const;
  // Full path of a file chosen uniformly at random with the shared generator.
  std::string FileNamePathRandom() const;
  // The part of file pIndex's full path after the last '/'.
  std::string Filename(std::int32_t pIndex) const;

  std::int32_t Count() const { return mCount; }
  // Sets the number without touching the list.
  void Count(std::int32_t pCount) { mCount = pCount; }

  // Ascending ordinal (byte) order of the full paths, upper case first.
  void BubbleSort();

 private:
  const std::string& Entry(std::int32_t pIndex) const;

  std::string mPath;
  std::int32_t mCount = 0;
  std::vector<std::string> mFiles;
};
