/*
 * Stands in for a real ad network by recording commands and queueing scripted outcomes instead of
 * fetching or drawing anything. Each ad object refers back to the network for its counters, call
 * list, script and event queue. A load either queues its outcome at once or waits for
 * completeLoads(), and the resulting events reach handlers in pump(). An ad becomes loaded when
 * its queued outcome is delivered, so a test has to pump between load and show.
 */
#include "engine/platform/ads/scripted_primary_network.h"

#include "engine/core/content_error.h"

namespace eng {

namespace {
// A load of an interstitial or of the rewarded video: waiting for completeLoads, or with its
// outcome queued ("owed"); a load meanwhile joins it.
struct ScriptedLoad {
    // At most one of the two flags is set: finish() moves a load from waiting to owed, and
    // delivery of the outcome clears owed.
    bool waiting = false;
    bool owed = false;
    bool busy() const { return waiting || owed; }
};
}  // namespace

// Records and counts its commands but raises no events: a banner load has no outcome here, and
// scripting one has no effect.
class ScriptedPrimaryNetwork::Banner : public BannerView {
public:
    Banner(ScriptedPrimaryNetwork& net, std::string name, std::string adUnitId, BannerSize size, BannerPosition position)
        : net_(net), name_(std::move(name)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

    const std::string& adUnitId() const override { return adUnitId_; }
    BannerSize size() const override { return size_; }
    BannerPosition position() const override { return position_; }
    void load(const AdRequest&) override {
        ++net_.counters_[index(ScriptedAd::Banner)].loads;
        net_.record(name_ + ".load");
    }
    void show() override {
        ++net_.counters_[index(ScriptedAd::Banner)].shows;
        net_.record(name_ + ".show");
        // Follows the last show or hide, whether or not a load came before.
        shown_ = true;
    }
    void hide() override {
        net_.record(name_ + ".hide");
        shown_ = false;
    }
    bool isShown() const override { return shown_; }

private:
    ScriptedPrimaryNetwork& net_;
    std::string name_;
    std::string adUnitId_;
    BannerSize size_;
    BannerPosition position_;
    bool shown_ = false;
};

// Moves from loading to holding an ad to being on the screen. show() uses the ad up, so another
// showing needs another load.
class ScriptedPrimaryNetwork::Interstitial : public InterstitialAd {
public:
    Interstitial(ScriptedPrimaryNetwork& net, std::string name, std::string adUnitId)
        : net_(net), name_(std::move(name)), adUnitId_(std::move(adUnitId)) {}

    const std::string& adUnitId() const override { return adUnitId_; }
    void load(const AdRequest&) override {
        ++net_.counters_[index(ScriptedAd::Interstitial)].loads;
        net_.record(name_ + ".load");
        // Checked after counting, so two loads before a pump give a count of 2 but a single
        // outcome event.
        if (load_.busy()) return;
        if (const auto& outcome = net_.loadScript_[index(ScriptedAd::Interstitial)]) {
            finish(*outcome);
        } else {
            load_.waiting = true;
        }
    }
    bool isLoaded() const override { return hasAd_; }
    void show() override {
        ++net_.counters_[index(ScriptedAd::Interstitial)].shows;
        net_.record(name_ + ".show");
        // The call is already counted and recorded; without an ad nothing else happens and no
        // closed event follows.
        if (!hasAd_) return;
        hasAd_ = false;
        onScreen_ = true;
        // Leaves the screen before show() returns, while the closed event still waits for the
        // pump.
        if (net_.interstitialClosesByItself_) close();
    }

    void finish(const LoadOutcome& outcome) {
        load_ = {false, true};
        // The outcome is captured by value, since the script may be changed before the pump
        // delivers it.
        net_.events_.post([this, outcome] {
            // Cleared before the handlers run, so one that calls load() again, say to retry after
            // a failure, starts a new load instead of joining this finished one.
            load_.owed = false;
            if (outcome.filled) {
                hasAd_ = true;
                loaded_.emit();
            } else {
                failedToLoad_.emit(outcome.message);
            }
        });
    }
    bool waiting() const { return load_.waiting; }
    void close() {
        // closeInterstitial() calls this on every interstitial; those not on the screen must not
        // raise closed.
        if (!onScreen_) return;
        onScreen_ = false;
        net_.events_.post([this] { closed_.emit(); });
    }

protected:
    void subscribed(const char* event) override {
        ++net_.counters_[index(ScriptedAd::Interstitial)].subscriptions;
        net_.record(name_ + ".subscribe " + event);
    }

private:
    ScriptedPrimaryNetwork& net_;
    std::string name_;
    std::string adUnitId_;
    ScriptedLoad load_;
    bool hasAd_ = false;
    bool onScreen_ = false;
};

// Queues a whole showing inside show(), so it has no on-screen state and no separate close step.
// Its call names carry no number because the network has just one.
class ScriptedPrimaryNetwork::Rewarded : public RewardedVideo {
public:
    explicit Rewarded(ScriptedPrimaryNetwork& net) : net_(net) {}

    void load(const AdRequest&, const std::string& adUnitId) override {
        ++net_.counters_[index(ScriptedAd::Rewarded)].loads;
        net_.record("rewarded.load " + adUnitId);
        if (load_.busy()) return;
        if (const auto& outcome = net_.loadScript_[index(ScriptedAd::Rewarded)]) {
            finish(*outcome);
        } else {
            load_.waiting = true;
        }
    }
    bool isLoaded() const override { return hasAd_; }
    void show() override {
        ++net_.counters_[index(ScriptedAd::Rewarded)].shows;
        net_.record("rewarded.show");
        if (!hasAd_) return;
        hasAd_ = false;
        net_.events_.post([this] { opening_.emit(); });
        net_.events_.post([this] { started_.emit(); });
        // The reward is copied at show time, so scripting another affects later showings only.
        // With none, the showing queues three events: opening, started and closed.
        if (auto reward = net_.reward_) net_.events_.post([this, reward = *reward] { rewarded_.emit(reward); });
        net_.events_.post([this] { closed_.emit(); });
    }

    void finish(const LoadOutcome& outcome) {
        load_ = {false, true};
        net_.events_.post([this, outcome] {
            load_.owed = false;
            if (outcome.filled) {
                hasAd_ = true;
                loaded_.emit();
            } else {
                failedToLoad_.emit(outcome.message);
            }
        });
    }
    bool waiting() const { return load_.waiting; }

protected:
    void subscribed(const char* event) override {
        ++net_.counters_[index(ScriptedAd::Rewarded)].subscriptions;
        net_.record(std::string("rewarded.subscribe ") + event);
    }

private:
    ScriptedPrimaryNetwork& net_;
    ScriptedLoad load_;
    bool hasAd_ = false;
};

ScriptedPrimaryNetwork::ScriptedPrimaryNetwork(Log& log) : events_(log), rewarded_(std::make_unique<Rewarded>(*this)) {}

// Defined here because destroying the unique_ptr members needs the nested classes to be complete,
// which they are not in the header.
ScriptedPrimaryNetwork::~ScriptedPrimaryNetwork() = default;

// Read when a load starts; a load already waiting is not ended by a new script and still needs
// completeLoads().
void ScriptedPrimaryNetwork::scriptLoads(ScriptedAd ad, std::optional<LoadOutcome> outcome) {
    loadScript_[index(ad)] = std::move(outcome);
}

void ScriptedPrimaryNetwork::completeLoads(ScriptedAd ad, const LoadOutcome& outcome) {
    if (ad == ScriptedAd::Interstitial) {
        // finish() only queues, so no handler can create an interstitial and grow the vector
        // during this loop.
        for (auto& i : interstitials_)
            if (i->waiting()) i->finish(outcome);
    } else if (ad == ScriptedAd::Rewarded && rewarded_->waiting()) {
        rewarded_->finish(outcome);
    }
}

void ScriptedPrimaryNetwork::closeInterstitial() {
    for (auto& i : interstitials_) i->close();
}

BannerView& ScriptedPrimaryNetwork::banner(std::size_t i) {
    return *at(banners_, static_cast<long long>(i), "scripted banners");
}

InterstitialAd& ScriptedPrimaryNetwork::interstitial(std::size_t i) {
    return *at(interstitials_, static_cast<long long>(i), "scripted interstitials");
}

BannerView& ScriptedPrimaryNetwork::createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) {
    record("createBanner " + adUnitId + " " + bannerSizeName(size) + " " + bannerPositionName(position));
    // Numbered by the count before insertion, so the first banner is "banner0" and the number
    // matches its index in banner().
    const std::string name = "banner" + std::to_string(banners_.size());
    return *banners_.emplace_back(std::make_unique<Banner>(*this, name, adUnitId, size, position));
}

InterstitialAd& ScriptedPrimaryNetwork::createInterstitial(const std::string& adUnitId) {
    record("createInterstitial " + adUnitId);
    const std::string name = "interstitial" + std::to_string(interstitials_.size());
    return *interstitials_.emplace_back(std::make_unique<Interstitial>(*this, name, adUnitId));
}

RewardedVideo& ScriptedPrimaryNetwork::rewardedVideo() {
    return *rewarded_;
}

// The frame time is ignored: loads end by script, not by a timer.
void ScriptedPrimaryNetwork::pump(float) {
    events_.deliver();
}

}  // namespace eng
