#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stage {

// The bytes of a regular file of at most `maxBytes`; nullopt otherwise, with the reason in `problem`
// (phrased to follow the file's name: "cannot be read (...)", "is 1024 MB, ...") when one is given.
std::optional<std::vector<uint8_t>> readFileAtMost(const std::string& path, size_t maxBytes,
                                                   std::string* problem = nullptr);

// Finds asset files by bare name: each root folder is tried with each search folder, in order.
class FileUtils {
 public:
  // Folders that hold the search folders (an asset pack); tried in order.
  void setRoots(std::vector<std::string> roots);
  const std::vector<std::string>& roots() const { return roots_; }
  // Appends search folders after the existing ones (a folder may also be "" for the root itself).
  void addSearchFolders(const std::vector<std::string>& folders);
  const std::vector<std::string>& searchFolders() const { return folders_; }

  // The full path of the first existing file named `name`; nullopt when none exists. A name that is
  // absolute, or climbs out with "..", is refused.
  std::optional<std::string> fullPathFor(const std::string& name) const;
  // The bytes of the named asset; nullopt when it is missing, unreadable or larger than `maxBytes`, with
  // the reason in `problem` ("is missing", ...) when one is given.
  std::optional<std::vector<uint8_t>> readAsset(const std::string& name, size_t maxBytes,
                                                std::string* problem = nullptr) const;

  // Every name looked up so far, and those that were not found: what an art pack must provide.
  const std::set<std::string>& lookedUp() const { return lookedUp_; }
  const std::set<std::string>& notFound() const { return notFound_; }

 private:
  std::optional<std::string> find(const std::string& name) const;

  std::vector<std::string> roots_;
  std::vector<std::string> folders_;
  mutable std::set<std::string> lookedUp_;
  mutable std::set<std::string> notFound_;
};

}  // namespace stage
