#include "engine/platform/file_utils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace stage {
namespace {

// Asset names are bare file names or relative paths inside a search folder: anything that could
// reach outside the asset pack is refused.
bool isSafeAssetName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

void FileUtils::setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }

void FileUtils::addSearchFolders(const std::vector<std::string>& folders) {
  folders_.insert(folders_.end(), folders.begin(), folders.end());
}

std::optional<std::string> FileUtils::fullPathFor(const std::string& name) const {
  lookedUp_.insert(name);
  auto path = find(name);
  if (!path) notFound_.insert(name);
  return path;
}

std::optional<std::string> FileUtils::find(const std::string& name) const {
  if (!isSafeAssetName(name)) return std::nullopt;
  static const std::vector<std::string> kRootOnly{""};
  const auto& folders = folders_.empty() ? kRootOnly : folders_;
  for (const auto& root : roots_) {
    for (const auto& folder : folders) {
      const std::filesystem::path candidate = std::filesystem::path(root) / folder / name;
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> FileUtils::readAsset(const std::string& name) const {
  const auto path = fullPathFor(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace stage
