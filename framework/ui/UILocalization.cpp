/*
 * Looks keys up through one process-wide function and writes the result into a text element. Both
 * SetText forms translate first and fetch the element only when there is something to write.
 * SetNewText fetches the element first and writes whatever the lookup gives.
 */
#include "framework/ui/UILocalization.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace {
// The static is built on first use, so a source can be installed at any point of start-up.
UILocalization::TextSource& Source() {
    static UILocalization::TextSource source;
    return source;
}
constexpr const char* MissingTextMessage = "You must insert Text component";
}  // namespace

void UILocalization::SetTextSource(TextSource source) {
    Source() = std::move(source);
}

std::string UILocalization::Translate(const std::string& key) {
    const TextSource& source = Source();
    return source ? source(key) : std::string();
}

void UILocalization::Awake() {
    if (!targetText)
        targetText = GetComponent<engine::Text>();
    if (!targetText)
        throw std::invalid_argument(MissingTextMessage);
}

engine::Text* UILocalization::RequireText() {
    // Looking again here lets the setters work even before Awake has run.
    if (!targetText)
        targetText = GetComponent<engine::Text>();
    engine::Text* text = targetText.Get();
    if (!text)
        throw std::invalid_argument(MissingTextMessage);
    return text;
}

void UILocalization::SetText() {
    std::string translated = Translate(key);
    // Returning before RequireText means an untranslated key does not throw, even on an object
    // without a text element.
    if (translated.empty())
        return;
    engine::Text* text = RequireText();
    text->set_text(std::move(translated));
    SetBestFit(text);
}

void UILocalization::SetText(const std::vector<engine::FormatArg>& args) {
    std::string translated = Translate(key);
    if (translated.empty())
        return;
    // Formatting comes before the write, so a failed format throws with the shown text unchanged.
    engine::Result<std::string> formatted = engine::TextFormat::TryFormat(translated, args);
    if (!formatted)
        throw std::invalid_argument(formatted.error());
    engine::Text* text = RequireText();
    text->set_text(formatted.value());
    SetBestFit(text);
}

void UILocalization::SetNewText(const std::string& newKey) {
    engine::Text* text = RequireText();
    // An unknown key clears the text here, and SetBestFit then returns early.
    text->set_text(Translate(newKey));
    SetBestFit(text);
}

void UILocalization::SetBestFit(engine::Text* element) {
    if (!element || element->text().empty())
        return;
    if (engine::Text* target = targetText.Get())
        target->resizeTextForBestFit = true;
}
