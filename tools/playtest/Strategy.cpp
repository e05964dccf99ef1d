#include "Strategy.h"

#include <algorithm>

namespace {

const CardView* FindCard(const std::vector<CardView>& cards, const std::string& id) {
    for (const CardView& card : cards)
        if (card.id == id) return &card;
    return nullptr;
}

class Idle : public Strategy {
public:
    void Step(PlayerInput&) override {}
};

// Buys one card whenever it can: the cheapest fighting card, or a given one.
class OneCard : public Strategy {
public:
    explicit OneCard(std::string id) : id(std::move(id)) {}
    void Step(PlayerInput& player) override {
        const std::vector<CardView> cards = player.Cards();
        const CardView* pick = nullptr;
        for (const CardView& card : cards) {
            if (card.isWorker) continue;
            if (id.empty() ? (!pick || card.price < pick->price) : card.id == id) pick = &card;
        }
        if (pick) player.Spawn(*pick);
    }

private:
    std::string id; // empty: the cheapest
};

// Workers first, then an army in a fixed order that saves up for each next card; workers keep coming
// between the army's purchases up to a full crew.
class Mixed : public Strategy {
public:
    explicit Mixed(bool boosts) : boosts(boosts) {}
    bool BuysBoosts() const override { return boosts; }
    bool PlaysCampaignUpTo() const override { return boosts; }

    void Step(PlayerInput& player) override {
        const std::vector<CardView> cards = player.Cards();
        const CardView* worker = nullptr;
        for (const CardView& card : cards)
            if (card.isWorker) worker = &card;
        const int workers = worker ? worker->count : 0;
        const bool threatened = player.EnemiesInOurHalf() > 0;
        // A lost crew is rebuilt first, whatever comes down the lane: without it nothing else can be paid.
        if (worker && (workers < kMinimumCrew || (workers < kFirstWorkers && !threatened))) {
            player.Spawn(*worker); // saves up for it otherwise
            return;
        }
        if (worker && workers < kFullCrew && sinceWorker >= kArmyPerWorker && worker->usable && !threatened) {
            if (player.Spawn(*worker)) sinceWorker = 0;
            return;
        }
        // The next card of the order that is not at its cap; wait for it to be affordable and ready.
        for (size_t tried = 0; tried < kOrder.size(); ++tried) {
            const CardView* card = FindCard(cards, kOrder[next % kOrder.size()]);
            if (!card || (card->cap > 0.0f && static_cast<float>(card->count) >= card->cap)) {
                ++next;
                continue;
            }
            if (player.Spawn(*card)) {
                ++next;
                ++sinceWorker;
            }
            return;
        }
    }

private:
    static constexpr int kMinimumCrew = 2;
    static constexpr int kFirstWorkers = 4;
    static constexpr int kFullCrew = 8;
    static constexpr int kArmyPerWorker = 2;
    inline static const std::vector<std::string> kOrder = {"unit1", "unit2", "unit1", "unit4", "unit2",
                                                           "unit5", "unit1", "unit6", "unit2"};
    bool boosts;
    size_t next = 0;
    int sinceWorker = 0;
};

} // namespace

std::unique_ptr<Strategy> MakeStrategy(const std::string& name) {
    if (name == "idle") return std::make_unique<Idle>();
    if (name == "spam") return std::make_unique<OneCard>("");
    if (name.rfind("only-", 0) == 0 && name.size() > 5) return std::make_unique<OneCard>(name.substr(5));
    if (name == "mixed") return std::make_unique<Mixed>(false);
    if (name == "mixed+boosts") return std::make_unique<Mixed>(true);
    return nullptr;
}

std::vector<std::string> DefaultCampaignStrategies() {
    return {"idle", "spam", "only-unit2", "only-unit5", "only-unit4", "only-unit6", "mixed", "mixed+boosts"};
}

std::vector<std::string> DefaultVersusStrategies() {
    return {"spam", "only-unit2", "only-unit5", "only-unit4", "mixed"};
}
