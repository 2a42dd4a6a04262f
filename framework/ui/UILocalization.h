#pragma once
// Fills a UI text from the localisation tables by a key, optionally formatted with arguments
// ("{0}", "{1}", ...), and lets the text shrink to fit its box. The component writes nothing by
// itself: its users call SetText or SetNewText.
//
//   title->GetComponent<UILocalization>()->SetText({levelNumber});
//
// The tables belong to the game's start-up code, which installs the lookup with SetTextSource;
// until then every key reads as untranslated.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/TextFormat.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class UILocalization : public engine::Component {
public:
    // key -> the translation in the current language, ready for display; empty for a key
    // without one.
    using TextSource = std::function<std::string(const std::string& key)>;
    static void SetTextSource(TextSource source);
    static std::string Translate(const std::string& key);

    // Takes the text element on the same object when none was set; an object without one is a
    // template error and throws std::invalid_argument ("You must insert Text component").
    void Awake() override;

    // Writes the translation of `key`; a key without one leaves the shown text as it is.
    void SetText();
    // Writes the translation of `key` used as a format filled from `args`; throws
    // std::invalid_argument when the format asks for more values than given.
    void SetText(const std::vector<engine::FormatArg>& args);
    // Writes the translation of `newKey` (empty when it has none); `key` stays as it was.
    void SetNewText(const std::string& newKey);
    // Turns on best fit for the element when its text is not empty (never turns it off).
    void SetBestFit(engine::Text* element);

    const std::string& Key() const { return key; }
    engine::Text* Text() const { return targetText.Get(); }

    std::string key;
    VexaFramework::PartRef<engine::Text> targetText;

private:
    engine::Text* RequireText();
};
