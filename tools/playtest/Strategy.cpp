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

// The army's buying order of the mixed player.
const std::vector<std::string>& MixedOrder() {
    static const std::vector<std::string> order = {"unit1", "unit2", "unit1", "unit4", "unit2",
                                                   "unit5", "unit1", "unit6", "unit2"};
    return order;
}

// Workers first, then an army in a fixed order that saves up for each next card; workers keep coming
// between the army's purchases up to a full crew. A left-out card is dropped from the order, so its turns
// go to the others in their usual proportions.
class Mixed : public Strategy {
public:
    Mixed(bool boosts, const std::string& leftOut) : boosts(boosts) {
        for (const std::string& id : MixedOrder())
            if (id != leftOut) order.push_back(id);
    }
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
        for (size_t tried = 0; tried < order.size(); ++tried) {
            const CardView* card = FindCard(cards, order[next % order.size()]);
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
    bool boosts;
    std::vector<std::string> order;
    size_t next = 0;
    int sinceWorker = 0;
};

} // namespace

std::unique_ptr<Strategy> MakeStrategy(const std::string& name) {
    if (name == "idle") return std::make_unique<Idle>();
    if (name == "spam") return std::make_unique<OneCard>("");
    if (name.rfind("only-", 0) == 0 && name.size() > 5) return std::make_unique<OneCard>(name.substr(5));
    for (const bool boosts : {false, true}) {
        const std::string plan = boosts ? "mixed+boosts" : "mixed";
        if (name == plan) return std::make_unique<Mixed>(boosts, "");
        // "<plan>-no-<id>": only a card of the army's order can be left out.
        const std::string prefix = plan + "-no-";
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string leftOut = name.substr(prefix.size());
        const auto& all = MixedOrder();
        if (std::find(all.begin(), all.end(), leftOut) == all.end()) return nullptr;
        return std::make_unique<Mixed>(boosts, leftOut);
    }
    return nullptr;
}

std::vector<std::string> LeaveOneOutStrategies(const std::string& plan) {
    std::vector<std::string> names;
    for (const std::string& id : MixedOrder())
        if (std::find(names.begin(), names.end(), plan + "-no-" + id) == names.end())
            names.push_back(plan + "-no-" + id);
    return names;
}

std::vector<std::string> DefaultCampaignStrategies() {
    std::vector<std::string> names = {"idle", "spam", "only-unit2", "only-unit5", "only-unit4", "only-unit6"};
    for (const char* plan : {"mixed", "mixed+boosts"}) {
        names.push_back(plan);
        for (const std::string& name : LeaveOneOutStrategies(plan)) names.push_back(name);
    }
    return names;
}

std::vector<std::string> DefaultVersusStrategies() {
    return {"spam", "only-unit2", "only-unit5", "only-unit4", "mixed"};
}
