#pragma once
// The piece templates of the special blocks and their combinations (one per block record
// `prefab`: an object with the piece's icon renderer and its component), and the templates of
// the merge effects that show the two source icons while a combination forms. The board scene
// registers them with its own templates.
class EffectDurationTable;

class SpecialBlockTemplates {
public:
    // Once per process; names already registered are left as they are (the art may bring its
    // own).
    static void Register();
    // The merge effects "FX_Block_RxR", "FX_Block_TxT", "FX_Block_BxB", "FX_Block_WxW" and
    // "FX_Block_RxT" with their run times from the table: the effect's own placeholder, two
    // icons of the source blocks, and for the TNT-with-rocket merge a row and a column rocket.
    static void RegisterMergeEffects(const EffectDurationTable& table);
};
