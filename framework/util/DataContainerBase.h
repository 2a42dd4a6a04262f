#pragma once
// A data container that saves itself as one JSON file in the persistent data folder, plain or
// compressed (see ZipUtil), and loads itself back. Files are written atomically: a crash during
// a save leaves the old file whole.
//
// A container lists its stored fields with NESTWELL_JSON and derives from DataContainer<Self>,
// which supplies the JSON text of those fields; none of the base's own fields is stored.
//
//   struct GameLevelDataContainer : DataContainer<GameLevelDataContainer> {
//       GameLevelDataContainer() : DataContainer(false, "cacheLevelData.dat") {}
//       std::vector<LevelData> levels;
//   };
//   NESTWELL_JSON(GameLevelDataContainer, levels)
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/io/Json.h"
#include "framework/services/TLog.h"

namespace VexaFramework {

class DataContainerBase {
public:
    DataContainerBase(bool bCompression, std::string fileName);
    virtual ~DataContainerBase() = default;
    DataContainerBase(const DataContainerBase&) = default;
    DataContainerBase& operator=(const DataContainerBase&) = default;

    // Writes the container's file, replacing the old one. A container may override it to adjust
    // its fields first, then call this. Failures are logged; the old file stays.
    virtual void SaveDataToTextFile();
    // Reads the container's fields back from its file (compressed when `compression` is set).
    // On failure the fields are left as they were and the reason is given.
    engine::Result<void> LoadDataFromTextFile();
    // Reads the fields from a JSON text (a shipped copy, a server reply).
    virtual engine::Result<void> LoadFromJsonText(std::string_view text) = 0;
    // The JSON text of the stored fields.
    virtual std::string ToJsonText() const = 0;

    std::string FilePath() const;

    bool compression = false;
    std::string FileName;
    TLog myLog;
    bool IsDataReady = false;

protected:
    // The tag of myLog is the container's own class name, known once the object is made.
    const TLog& Log() const;
};

// Supplies the JSON of the fields that Derived lists with NESTWELL_JSON.
template <class Derived>
class DataContainer : public DataContainerBase {
public:
    using DataContainerBase::DataContainerBase;

    std::string ToJsonText() const override {
        return engine::Json::Write(static_cast<const Derived&>(*this));
    }

    engine::Result<void> LoadFromJsonText(std::string_view text) override {
        auto value = engine::Json::ParseValue(text);
        if (!value)
            return engine::Failure(value.error());
        // Read into a copy first, so that a bad member leaves this container untouched.
        Derived copy = static_cast<const Derived&>(*this);
        try {
            value.value().get_to(copy);
        } catch (const std::exception& e) {
            return engine::Failure(e.what());
        }
        static_cast<Derived&>(*this) = std::move(copy);
        return {};
    }
};

}  // namespace VexaFramework
