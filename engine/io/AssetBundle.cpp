/*
 * Packs named byte entries into one archive and reads such an archive back into memory. Pack
 * checks the names, hashes the content and writes magic, manifest length, manifest and entry
 * bytes; Read walks the same layout, checking each size before using it and hashing as it goes.
 * Both feed the hash through HashName and HashEntry, so a change to either helper changes the hash
 * of existing archives. A bundle is handed out only after all checks pass, and lookups then work
 * on its own copies of the bytes.
 */
#include "engine/io/AssetBundle.h"

#include <cstring>
#include <set>

#include "engine/io/Assets.h"
#include "engine/io/Json.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'N', 'W', 'B', 'U', 'N', 'D', 'L', '1'};

// Lowest byte first, whatever the machine's byte order: 1234 (0x04D2) in 4 bytes becomes D2 04 00
// 00.
void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint64_t GetLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    // Widened before the shift, because a byte promoted to int could not be shifted by 32 or more.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// The 0 byte ends the path and the size fixes where the bytes end, so moving a byte from one field
// to the next changes the hashed stream. Entry paths that pass IsSafeRelativePath contain no NUL,
// which keeps the end of the path clear.
void HashEntry(Hash128Builder& h, std::string_view path, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> head(path.begin(), path.end());
    head.push_back(0);
    PutLE(head, bytes.size(), 8);
    h.Add(head);
    h.Add(bytes);
}

void HashName(Hash128Builder& h, std::string_view name) {
    h.Add(name);
    // The length is given because a view made from the literal alone would stop at the NUL and be
    // empty.
    h.Add(std::string_view("\0", 1));
}

}  // namespace

bool AssetBundle::IsValidName(std::string_view name) {
    // Refusing a leading dot also rules out "." and ".."; later dots are fine, as in "rooms.v2".
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Order matters: the same entries in another order give another hash.
Hash128 AssetBundle::ContentHash(std::string_view name, const std::vector<BundleEntry>& entries) {
    Hash128Builder h;
    HashName(h, name);
    for (const auto& e : entries) HashEntry(h, e.path, e.bytes);
    return h.Finish();
}

Result<std::vector<uint8_t>> AssetBundle::Pack(std::string_view name,
                                               const std::vector<BundleEntry>& entries) {
    if (!IsValidName(name))
        return Failure("bad bundle name \"" + std::string(name) + "\"");
    // The views point into the entries' own paths, which stay unchanged during the loop.
    std::set<std::string_view> seen;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : entries) {
        if (!Assets::IsSafeRelativePath(e.path))
            return Failure("bad entry path \"" + e.path + "\"");
        if (!seen.insert(e.path).second)
            return Failure("entry \"" + e.path + "\" appears twice");
        list.push_back({{"path", e.path}, {"size", e.bytes.size()}});
    }
    // An ordered_json keeps its keys in insertion order, so equal input gives the same manifest
    // key order.
    nlohmann::ordered_json manifest = {
        {"name", name}, {"hash", ContentHash(name, entries).ToString()}, {"entries", list}};
    std::string text = Json::Dump(manifest);
    std::vector<uint8_t> out(kMagic, kMagic + 8);
    PutLE(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
    for (const auto& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

Result<AssetBundle> AssetBundle::Read(std::span<const uint8_t> archive, const Hash128& expected) {
    // 12 is the 8 magic bytes plus the 4 length bytes; the size test comes first so that neither
    // memcmp nor GetLE reads past a short archive.
    if (archive.size() < 12 || std::memcmp(archive.data(), kMagic, 8) != 0)
        return Failure("not a bundle archive");
    uint64_t manifestSize = GetLE(archive.data() + 8, 4);
    // The subtraction cannot wrap, since at least 12 bytes are known to be there.
    if (manifestSize > kMaxManifestBytes || manifestSize > archive.size() - 12)
        return Failure("bundle manifest is cut off");
    std::string_view text(reinterpret_cast<const char*>(archive.data() + 12), size_t(manifestSize));
    auto parsed = Json::ParseValue(text);
    if (!parsed)
        return Failure("bundle manifest is not JSON: " + parsed.error());
    const auto& m = parsed.value();
    // Presence and type are tested before use: indexing a const object by a missing key is
    // undefined, and get would throw on a wrong type.
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !m.contains("hash") ||
        !m["hash"].is_string() || !m.contains("entries") || !m["entries"].is_array())
        return Failure("bundle manifest lacks name, hash or entries");

    AssetBundle bundle;
    bundle.name_ = m["name"].get<std::string>();
    if (!IsValidName(bundle.name_))
        return Failure("bad bundle name \"" + bundle.name_ + "\"");
    auto declared = Hash128::Parse(m["hash"].get<std::string>());
    if (!declared)
        return Failure("bundle " + bundle.name_ + ": bad hash text");

    // Follows ContentHash step by step, but over views of the archive, so no entry list has to be
    // built first.
    Hash128Builder h;
    HashName(h, bundle.name_);
    size_t offset = 12 + size_t(manifestSize);
    for (const auto& e : m["entries"]) {
        // Only unsigned integers pass; a negative or fractional size would otherwise be converted
        // to some other number.
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string() || !e.contains("size") ||
            !e["size"].is_number_unsigned())
            return Failure("bundle " + bundle.name_ + ": bad entry in manifest");
        std::string path = e["path"].get<std::string>();
        uint64_t size = e["size"].get<uint64_t>();
        if (!Assets::IsSafeRelativePath(path))
            return Failure("bundle " + bundle.name_ + ": bad entry path \"" + path + "\"");
        if (bundle.entries_.count(path))
            return Failure("bundle " + bundle.name_ + ": entry \"" + path + "\" twice");
        // Offset never exceeds the archive's size, so the remainder is exact, while offset + size
        // could overflow. With 100 bytes and offset 90, a size of 11 is refused.
        if (size > archive.size() - offset)
            return Failure("bundle " + bundle.name_ + ": entry \"" + path + "\" is cut off");
        auto bytes = archive.subspan(offset, size_t(size));
        HashEntry(h, path, bytes);
        bundle.entries_.emplace(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // Moved last, since the hash, the map key and the messages above still need the path.
        bundle.order_.push_back(std::move(path));
        offset += size_t(size);
    }
    if (offset != archive.size())
        return Failure("bundle " + bundle.name_ + ": bytes after the last entry");
    bundle.hash_ = h.Finish();
    // This comparison finds content that disagrees with its own manifest; the next one finds an
    // intact archive that is not the one asked for.
    if (bundle.hash_ != *declared)
        return Failure("bundle " + bundle.name_ + ": content does not match its hash " +
                       declared->ToString());
    if (!expected.IsZero() && bundle.hash_ != expected)
        return Failure("bundle " + bundle.name_ + ": hash " + bundle.hash_.ToString() +
                       " is not the expected " + expected.ToString());
    return bundle;
}

Result<AssetBundle> AssetBundle::ReadFile(const std::filesystem::path& path, const Hash128& expected) {
    auto bytes = Assets::ReadBytes(path);
    if (!bytes)
        return Failure(bytes.error());
    // The file buffer can go when this returns, because Read copied every entry out of it.
    auto bundle = Read(bytes.value(), expected);
    if (!bundle)
        return Failure(path.filename().string() + ": " + bundle.error());
    return bundle;
}

// The pointer refers to the bundle's own storage and is valid only while that entry exists.
const std::vector<uint8_t>* AssetBundle::Find(std::string_view path) const {
    auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<std::string> AssetBundle::GetText(std::string_view path) const {
    const auto* bytes = Find(path);
    if (!bytes)
        return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // A leading UTF-8 byte-order mark is dropped here, so GetJson parses without it; Find still
    // returns the bytes unchanged.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

Result<nlohmann::json> AssetBundle::GetJson(std::string_view path) const {
    auto text = GetText(path);
    if (!text)
        return Failure("bundle " + name_ + " has no entry \"" + std::string(path) + "\"");
    auto value = Json::ParseValue(*text);
    if (!value)
        return Failure("bundle " + name_ + ", " + std::string(path) + ": " + value.error());
    return value;
}

}  // namespace engine
