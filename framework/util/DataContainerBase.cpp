/*
 * Moves a container between its fields and its file: saving goes from ToJsonText through optional
 * packing to an atomic write, and loading runs the steps backwards into LoadFromJsonText. The
 * compression flag alone picks the path, so a file must be loaded with the setting it was saved
 * with. Saving reports read, pack and write errors to the log, whereas loading hands them to the
 * caller.
 */
#include "framework/util/DataContainerBase.h"

#include "engine/io/Assets.h"
#include "framework/util/TypeName.h"
#include "framework/util/ZipUtil.h"

namespace VexaFramework {

DataContainerBase::DataContainerBase(bool bCompression, std::string fileName)
    : compression(bCompression), FileName(std::move(fileName)), myLog("", true) {
    // The tag stays empty here because typeid in a base constructor gives the base, not the
    // derived class; Log fills it in on first use.
    myLog.sTag.clear();
}

const TLog& DataContainerBase::Log() const {
    auto& log = const_cast<TLog&>(myLog);
    if (log.sTag.empty())
        log.sTag = DottedTypeName(typeid(*this));
    return log;
}

std::string DataContainerBase::FilePath() const {
    return (engine::Assets::PersistentDataPath() / FileName).string();
}

void DataContainerBase::SaveDataToTextFile() {
    std::string path = FilePath();
    std::string content = ToJsonText();
    if (compression) {
        try {
            auto packed = ZipUtil::Pack(std::vector<uint8_t>(content.begin(), content.end()), 1);
            if (!packed) {
                Log().LogError("cannot compress " + FileName + ": " + packed.error());
                return;
            }
            if (auto written = engine::Assets::WriteFileAtomic(path, packed.value()); !written)
                Log().LogError("cannot write " + path + ": " + written.error());
        } catch (const std::exception& e) {
            Log().LogError("cannot save " + FileName + ": " + e.what());
        }
        return;
    }
    if (auto written = engine::Assets::WriteTextAtomic(path, content); !written)
        Log().LogError("cannot write " + path + ": " + written.error());
}

engine::Result<void> DataContainerBase::LoadDataFromTextFile() {
    std::string path = FilePath();
    auto bytes = engine::Assets::ReadBytes(path);
    if (!bytes)
        return engine::Failure("cannot read " + path + ": " + bytes.error());
    if (!compression)
        return LoadFromJsonText(
            std::string_view(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size()));
    auto content = ZipUtil::Unpack(bytes.value());
    if (!content)
        return engine::Failure("broken compressed file " + path + ": " + content.error());
    // The view borrows the unpacked bytes, which live until the parsing in this return has
    // finished.
    return LoadFromJsonText(
        std::string_view(reinterpret_cast<const char*>(content.value().data()), content.value().size()));
}

}  // namespace VexaFramework
