#pragma once
// Small language files written inline and a table manager made from them, as a scene would hold it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/OriginLanguageManager.h"

namespace localisation_testing {

// <Language ID=".." LANG=".."> with one <Text key="k">v</Text> per entry.
inline TextFile LanguageXml(int id, const std::string& lang,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<Language ID=\"" + std::to_string(id) + "\" LANG=\"" + lang + "\">\n";
    for (const auto& [key, value] : entries) xml += "  <Text key=\"" + key + "\">" + value + "</Text>\n";
    xml += "</Language>\n";
    return TextFile{lang + ".xml", xml};
}

// A manager woken with its authored fields in place.
inline OriginLanguageManager* MakeTableManager(std::vector<TextFile> files, int authoredDefault = 0,
                                               const std::string& objectName = "OriginLanguageManager") {
    tl::Engine& engine = tl::Engine::Current();
    engine.BeginBatch();
    auto* manager = tl::GameObject::Create(objectName)->AddComponent<OriginLanguageManager>();
    manager->currentLanguageID = authoredDefault;
    manager->languageFiles = std::move(files);
    engine.EndBatch();
    return manager;
}

}  // namespace localisation_testing
