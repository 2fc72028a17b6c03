/*
 * Finds assets by name under a list of roots and reads them whole, up to a size limit set by the
 * caller. readAsset() resolves the name through fullPathFor(), which also records what was asked
 * for and what was not found, and then hands the path to readFileAtMost(). Failures come back as
 * an empty optional, with a short phrase in `problem` when the caller passed one.
 */
#include "engine/platform/file_utils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace stage {
namespace {

// Asset names are bare file names or relative paths inside a search folder: anything that could
// reach outside the asset pack is refused.
bool isSafeAssetName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    // Only a whole ".." component counts: "a..b.png" passes, while "a/../b.png" is refused even
    // though it would stay inside the folder.
    if (part == "..") return false;
  }
  return true;
}

// Rounds up, so a file one byte over an 8 MB limit is reported as 9 MB and not as the limit
// itself.
std::string megabytes(uintmax_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

}  // namespace

std::optional<std::vector<uint8_t>> readFileAtMost(const std::string& path, size_t maxBytes,
                                                   std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return fail("is not a regular file");
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return fail("cannot be read (" + error.message() + ")");
  if (size > maxBytes)
    return fail("is " + megabytes(size) + ", more than the " + megabytes(maxBytes) + " such a file may be");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
  // Read no more than allowed even if the file grew since it was measured.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (in.bad()) return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
  // If the file shrank after it was measured, the read stops early without setting bad(), and the
  // buffer is cut to what arrived.
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

void FileUtils::setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }

void FileUtils::addSearchFolders(const std::vector<std::string>& folders) {
  folders_.insert(folders_.end(), folders.begin(), folders.end());
}

std::optional<std::string> FileUtils::fullPathFor(const std::string& name) const {
  // Refused names are recorded too, and they end up in notFound_ like missing ones.
  lookedUp_.insert(name);
  auto path = find(name);
  if (!path) notFound_.insert(name);
  return path;
}

std::optional<std::string> FileUtils::find(const std::string& name) const {
  if (!isSafeAssetName(name)) return std::nullopt;
  static const std::vector<std::string> kRootOnly{""};
  const auto& folders = folders_.empty() ? kRootOnly : folders_;
  // Roots take precedence over folders: with roots A, B and folders x, y the order is A/x, A/y,
  // B/x, B/y, and the first regular file wins.
  for (const auto& root : roots_) {
    for (const auto& folder : folders) {
      const std::filesystem::path candidate = std::filesystem::path(root) / folder / name;
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> FileUtils::readAsset(const std::string& name, size_t maxBytes,
                                                         std::string* problem) const {
  const auto path = fullPathFor(name);
  if (!path) {
    if (problem) *problem = "is missing";
    return std::nullopt;
  }
  return readFileAtMost(*path, maxBytes, problem);
}

}  // namespace stage
