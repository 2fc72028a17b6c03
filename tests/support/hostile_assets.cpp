#include "tests/support/hostile_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/particle_plist.h"

namespace stage::testing {
namespace fs = std::filesystem;
namespace {

using Outcome = HostileAsset::Outcome;

// The stream is a temporary, so it is flushed and closed when the statement ends. gibibyte()
// depends on that, since it resizes the file right afterwards.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The description with `key` set to `element` (an XML element such as "<real>1e30</real>").
std::string withKey(const std::vector<uint8_t>& original, const std::string& key,
                    const std::string& element) {
  std::string text(original.begin(), original.end());
  // The old entry goes first so that the key appears only once. The pattern matches a self-closing
  // value or one holding plain text, not one with nested elements, and the key enters it
  // unescaped, so it must hold no regex characters.
  text =
      std::regex_replace(text, std::regex("\\s*<key>" + key + "</key>\\s*<[a-z]+(/>|>[^<]*</[a-z]+>)"), "");
  // Six is the length of the opening tag, so the new entry becomes the first one of the outermost
  // dict. The text must contain that tag, as the search result is used unchecked.
  const size_t dict = text.find("<dict>") + 6;
  return text.insert(dict, "\n\t<key>" + key + "</key>\n\t" + element);
}

// Each pair of arguments makes a separate plain function that fits the table's function pointer.
// String literals cannot be template arguments, hence the named arrays below.
template <const char* kKey, const char* kElement>
void setKey(const std::string& path, const std::vector<uint8_t>& original) {
  writeBytes(path, withKey(original, kKey, kElement));
}

constexpr char kMaxParticles[] = "maxParticles", kStartSize[] = "startParticleSize",
               kFinishSize[] = "finishParticleSize", kSpeed[] = "speed", kBlendSource[] = "blendFuncSource";
// 1e30 and 1e-30 both fit a float as finite, nonzero numbers, but 1e30 is far beyond any int.
constexpr char kIntMax[] = "<integer>2147483647</integer>", kBillion[] = "<real>1e9</real>",
               kHuge[] = "<real>1e30</real>", kTiny[] = "<real>1e-30</real>",
               kInfinite[] = "<string>inf</string>", kMinusOne[] = "<integer>-1</integer>";

void nulInString(const std::string& path, const std::vector<uint8_t>& original) {
  using namespace std::string_literals;
  // The s suffix keeps the text after the NUL; a plain literal would be cut at it when converted
  // to a string.
  writeBytes(path, withKey(original, "textureFileName", "<string>a\0b</string>"s));
}

void negativeBlends(const std::string& path, const std::vector<uint8_t>& original) {
  const std::string text(withKey(original, "blendFuncSource", kMinusOne));
  // The second pass works on the result of the first, so the file carries both bad factors.
  writeBytes(path, withKey({text.begin(), text.end()}, "blendFuncDestination", "<real>-1e20</real>"));
}

void deepNesting(const std::string& path, const std::vector<uint8_t>&) {
  constexpr int kDepth = 200000;
  std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  // The tags balance, so depth is the only unusual thing about these 3,000,000 bytes of arrays.
  for (int i = 0; i < kDepth; ++i) text += "<array>";
  for (int i = 0; i < kDepth; ++i) text += "</array>";
  writeBytes(path, text + "</plist>");
}

void gibibyte(const std::string& path, const std::vector<uint8_t>& original) {
  writeBytes(path, std::string(original.begin(), original.end()));
  // The file grows to 1,073,741,824 bytes. The start is still the original picture and the added
  // tail reads as zeros.
  fs::resize_file(path, uintmax_t(1) << 30);  // sparse: no disk is used
}

// Half is rounded down: 1001 bytes leave the first 500.
void halfPicture(const std::string& path, const std::vector<uint8_t>& original) {
  writeBytes(path, std::string(original.begin(), original.begin() + original.size() / 2));
}

constexpr HostileAsset kAssets[] = {
    {"NulInsideAString", "Common/toolCompletemakeup.plist", Outcome::Refused, nulInString},
    {"NestedTwoHundredThousandDeep", "Common/toolCompletemakeup.plist", Outcome::Refused, deepNesting},
    {"LargestIntParticles", "Common/toolCompletemakeup.plist", Outcome::Capped,
     setKey<kMaxParticles, kIntMax>},
    {"BillionParticles", "Common/toolCompletemakeup.plist", Outcome::Capped, setKey<kMaxParticles, kBillion>},
    {"ParticlesBeyondInt", "Common/toolCompletemakeup.plist", Outcome::Capped, setKey<kMaxParticles, kHuge>},
    {"NegativeBlendFactors", "Common/toolCompletemakeup.plist", Outcome::Capped, negativeBlends},
    {"HugeParticleSize", "Common/toolCompletemakeup.plist", Outcome::Capped, setKey<kStartSize, kHuge>},
    {"InfiniteSpeed", "Common/toolCompletemakeup.plist", Outcome::Capped, setKey<kSpeed, kInfinite>},
    {"HugeBlendSource", "Common/toolCompletemakeup.plist", Outcome::Capped, setKey<kBlendSource, kHuge>},
    {"TinyParticleSize", "Common/toolCompletemakeup.plist", Outcome::Taken, setKey<kStartSize, kTiny>},
    {"TinyFinishSize", "Common/toolCompletemakeup.plist", Outcome::Taken, setKey<kFinishSize, kTiny>},
    {"GibibytePicture", "Common/LevelBg.png", Outcome::Refused, gibibyte},
    {"TruncatedPicture", "Common/LevelBg.png", Outcome::Refused, halfPicture},
};

// A file that cannot be opened gives an empty vector and no error.
std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::span<const HostileAsset> hostileAssets() { return kAssets; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileAsset.
void PrintTo(const HostileAsset& asset, std::ostream* os) { *os << asset.what; }

LinkedPack::LinkedPack(const std::string& source) : source_(source) {
  // mkdtemp overwrites the six X's in place, so it needs a writable string that ends in them.
  std::string pattern = (fs::temp_directory_path() / "linked-pack-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a scratch pack folder";
  dir_ = pattern;
  // The source must be folders that directly hold files, as only these two levels are mirrored.
  // Its path should be absolute, because a link resolves a relative target from its own folder.
  for (const fs::directory_entry& folder : fs::directory_iterator(source)) {
    fs::create_directory(fs::path(dir_) / folder.path().filename());
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
      fs::create_symlink(file.path(), fs::path(dir_) / folder.path().filename() / file.path().filename());
  }
}

LinkedPack::~LinkedPack() {
  std::error_code ignored;
  // remove_all deletes the links without following them, so the source pack stays whole. The error
  // code overload keeps the destructor from throwing.
  fs::remove_all(dir_, ignored);
}

void LinkedPack::damage(const HostileAsset& asset) {
  const fs::path target = fs::path(dir_) / asset.file;
  const std::vector<uint8_t> original = readAll(fs::path(source_) / asset.file);
  // The link has to go before the write, or opening the path would follow it and truncate the
  // source pack's file. The bytes come from the source folder, so damaging the same file twice
  // does not add up.
  fs::remove(target);
  asset.write(target.string(), original);
}

}  // namespace stage::testing
