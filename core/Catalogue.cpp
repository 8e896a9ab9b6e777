/*
 * Looks up equipment records by item type key, hiding that each kind lives in its own array of its
 * own type. Both public lookups pass a generic lambda to one dispatcher, which calls it with the
 * matching array. For an unknown key the lambda is not called, so the preset result, -1 or none,
 * is returned.
 */
#include "core/Catalogue.h"

namespace {

// Calls fn with the array named by the item type key; returns false for an unknown key.
template <class Fn>
bool VisitKind(const Catalogue& c, std::string_view itemType, Fn&& fn) {
    if (itemType == "Rod") fn(c.game_rods);
    else if (itemType == "Reel") fn(c.game_reels);
    else if (itemType == "Line") fn(c.game_lines);
    else if (itemType == "Hook") fn(c.game_hooks);
    else if (itemType == "Float") fn(c.game_floats);
    else if (itemType == "Bait") fn(c.game_baits);
    else if (itemType == "Boat") fn(c.game_boats);
    else if (itemType == "Sonar") fn(c.game_sonars);
    else if (itemType == "Groundbait") fn(c.game_groundbaits);
    else if (itemType == "Net") fn(c.game_nets);
    else if (itemType == "Catapult") fn(c.game_catapult);
    else return false;
    return true;
}

}  // namespace

int Catalogue::Count(std::string_view itemType) const {
    int count = -1;
    VisitKind(*this, itemType, [&](const auto& items) { count = static_cast<int>(items.size()); });
    return count;
}

std::optional<CatalogueItem> Catalogue::Item(std::string_view itemType, int id) const {
    std::optional<CatalogueItem> result;
    VisitKind(*this, itemType, [&](const auto& items) {
        // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
        if (id < 0 || id >= static_cast<int>(items.size())) return;
        const auto& r = items[static_cast<size_t>(id)];
        // Values are matched by position, so this order must follow CatalogueItem.
        result = CatalogueItem{r.Name, r.NameCh, r.Icon, r.ShopModel, r.Description, r.DescriptionCh,
                               r.Price, r.Amount, r.Language_key_name, r.Language_key_desc, r.isDiscount};
    });
    return result;
}
