/*
 * Drives a state machine whose states are child objects, and checks which state is current, which
 * objects are active and in what order the calls come. The fixture builds the machine asleep; a
 * test wakes it, and steps a frame when a default state has to be entered. After that ChangeState
 * makes the switches, while the probes on the states and the event handlers write into one shared
 * journal that is compared as an exact list. The journal is cleared before the part being
 * measured, since an older entry would fail the comparison.
 */
#include "ai/state/StateManager.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// A state's component: journals its object's enable and disable callbacks and the machine's
// enter and exit calls, and may act in its enable callback.
class StateProbe : public Component, public IState {
public:
    StateProbe(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

    // The entry is written before the hook runs, so whatever the hook asks of the machine, or
    // throws, comes after this object's own OnEnable in the journal.
    void OnEnable() override {
        Component::OnEnable();
        journal->push_back(label + ".OnEnable");
        // Calling an empty std::function would throw, so a probe without a hook only journals.
        if (onEnable) onEnable();
    }
    void OnDisable() override {
        Component::OnDisable();
        journal->push_back(label + ".OnDisable");
    }
    void OnEnter(const StateParameters* parameters) override {
        std::string note = label + ".OnEnter";
        // The pointer is null when the switch was given no parameters, and the key may be absent;
        // both leave the plain note. The value must hold an int, or any_cast throws: speed 7 gives
        // "C.OnEnter(7)".
        if (parameters && parameters->count("speed"))
            note += "(" + std::to_string(std::any_cast<int>(parameters->at("speed"))) + ")";
        journal->push_back(note);
    }
    void OnExit() override { journal->push_back(label + ".OnExit"); }

    Journal* journal;
    std::string label;
    std::function<void()> onEnable;
};

// An absent name gets a visible text of its own, so a journal entry tells a first switch from one
// that leaves a state.
std::string Name(const std::optional<std::string>& name) {
    return name.value_or("<none>");
}

// A machine on an inactive object with states A, B and C as children, so each test sets it
// up before its creation step runs.
class StateManagerTest : public HeadlessFixture {
protected:
    StateManagerTest() {
        holder = &GameObject::Create("Machine");
        holder->SetActive(false);
        machine = &holder->AddComponent<StateManager>();
        for (const char* name : {"A", "B", "C"}) {
            GameObject& state = GameObject::Create(name);
            // The child goes under the inactive holder before it gets its probe, so the probe is
            // added to an object that is not yet active in the hierarchy.
            state.transform().SetParent(&holder->transform(), false);
            probes[name] = &state.AddComponent<StateProbe>(&journal, name);
        }
        // Added before a test's body runs, so a completed switch leaves a "changed" entry in every
        // test and a missing entry shows that none completed.
        machine->stateChanged.Add([this](StateManager&, StateChangedEventArgs& e) {
            journal.push_back("changed " + Name(e.from()) + ">" + Name(e.to()));
        });
    }

    void Wake(std::string defaultState = "") {
        machine->defaultState = std::move(defaultState);
        holder->SetActive(true);
        // Activating the holder enables the three states as well. Dropping those entries makes the
        // journal start with what the machine does next.
        journal.clear();
    }
    // The name must be A, B or C, because operator[] inserts a null probe for any other, and that
    // state must not have been destroyed.
    GameObject& State(const char* name) { return probes[name]->gameObject(); }
    // Compares each object's own flag with whether it is the named one, so it fails when another
    // state is on and also when the named one is off.
    bool OnlyActive(const char* name) {
        for (const char* other : {"A", "B", "C"}) {
            if (State(other).activeSelf() != (std::string(other) == name)) return false;
        }
        return true;
    }

    GameObject* holder = nullptr;
    StateManager* machine = nullptr;
    std::map<std::string, StateProbe*> probes;
};

TEST_F(StateManagerTest, EntersTheDefaultStateBeforeTheFirstFrameWithOnlyItActive) {
    Wake("B");
    EXPECT_EQ(machine->current(), nullptr);  // not before Start
    Step();
    EXPECT_EQ(machine->current(), &State("B"));
    EXPECT_TRUE(OnlyActive("B"));
    EXPECT_EQ(machine->lastStateName(), std::nullopt);
    EXPECT_EQ(machine->states.size(), 3u);
    // B has no OnEnable entry because it was already on since Wake; the machine only turns the
    // other two off before entering it.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "C.OnDisable", "B.OnEnter", "changed <none>>B"}));
}

TEST_F(StateManagerTest, SwitchesInTheOrderOfItsSteps) {
    Wake("A");
    Step();
    journal.clear();
    const StateParameters parameters{{"speed", 7}};
    machine->ChangeState("C", &parameters, [this] { journal.push_back("callback"); });
    // The old state exits while its object is still enabled, and the new one is enabled before it
    // is entered. The request's callback comes ahead of the changed event.
    EXPECT_EQ(journal, (Journal{"A.OnExit", "A.OnDisable", "C.OnEnable", "C.OnEnter(7)", "callback",
                                "changed A>C"}));
    EXPECT_TRUE(OnlyActive("C"));
    EXPECT_EQ(Name(machine->lastStateName()), "A");
    EXPECT_EQ(Name(machine->currentStateName()), "C");

    // Entering the current state again runs in full, but its object stays enabled.
    journal.clear();
    machine->ChangeState("C");
    EXPECT_EQ(journal, (Journal{"C.OnExit", "C.OnEnter", "changed C>C"}));
    // The repeated switch counts as a switch for the history too: the last state moves from A to
    // C.
    EXPECT_EQ(machine->last(), &State("C"));
}

TEST_F(StateManagerTest, IgnoresAnUnknownOrMiscasedNameAndStillServesTheQueue) {
    Wake("A");
    Step();
    journal.clear();
    bool called = false;
    machine->ChangeState("Nowhere", nullptr, [&] { called = true; });
    machine->ChangeState("b");
    EXPECT_FALSE(called);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(OnlyActive("A"));

    // An unknown name asked for during a switch is skipped; what follows it still runs.
    probes["B"]->onEnable = [this] {
        machine->ChangeState("Nowhere");
        machine->ChangeState("C");
    };
    machine->ChangeState("B");
    EXPECT_EQ(machine->current(), &State("C"));
    // B was entered before the queued C ran, so it is the last state; the skipped name leaves no
    // mark on the history.
    EXPECT_EQ(Name(machine->lastStateName()), "B");
}

TEST_F(StateManagerTest, RequestsMadeDuringASwitchRunAfterItInOrder) {
    Wake();
    // Asked from the first switch's changing handler and from the second's enable callback:
    // each waits for the switch in progress, and the changed event of one precedes the next.
    bool asked = false;
    machine->stateChanging.Add([&](StateManager& sender, StateChangingEventArgs& e) {
        journal.push_back("changing " + Name(e.from()) + ">" + e.to());
        // The handler runs for every switch, so without this flag each switch would queue another
        // one to B and the queue would never empty.
        if (!asked) {
            asked = true;
            sender.ChangeState("B");
            journal.push_back("asked B");
        }
    });
    probes["B"]->onEnable = [this] { machine->ChangeState("C"); };
    machine->ChangeState("A");
    // "asked B" comes before any state is touched, which shows that the nested ChangeState
    // returned without switching. A has no OnEnable, as all three objects were on since Wake.
    EXPECT_EQ(journal,
              (Journal{"changing <none>>A", "asked B", "B.OnDisable", "C.OnDisable", "A.OnEnter",
                       "changed <none>>A", "changing A>B", "A.OnExit", "A.OnDisable", "B.OnEnable",
                       "B.OnEnter", "changed A>B", "changing B>C", "B.OnExit", "B.OnDisable",
                       "C.OnEnable", "C.OnEnter", "changed B>C"}));
    EXPECT_TRUE(OnlyActive("C"));
}

TEST_F(StateManagerTest, AVetoedSwitchChangesNothingAndCallsNothing) {
    Wake("A");
    Step();
    machine->ChangeState("B");
    journal.clear();
    // Only a switch to C is cancelled. The returned handle is kept so that the same request can be
    // shown to succeed once the handler is removed.
    const auto veto = machine->stateChanging.Add(
        [](StateManager&, StateChangingEventArgs& e) { e.cancel = e.to() == "C"; });
    bool called = false;
    machine->ChangeState("C", nullptr, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(OnlyActive("B"));
    // The history still describes the earlier switch from A to B, so a veto must be decided before
    // last and current are updated.
    EXPECT_EQ(machine->last(), &State("A"));
    EXPECT_EQ(machine->current(), &State("B"));

    machine->stateChanging.Remove(veto);
    machine->ChangeState("C");
    EXPECT_EQ(machine->current(), &State("C"));
}

TEST_F(StateManagerTest, EventsCarryTheManagerAsSenderAndTheNames) {
    Wake("A");
    Step();
    // Both start as null, so the checks below also fail if an event is never raised.
    const StateManager* changingSender = nullptr;
    const StateManager* changedSender = nullptr;
    std::optional<std::string> from;
    std::string to;
    machine->stateChanging.Add([&](StateManager& sender, StateChangingEventArgs& e) {
        changingSender = &sender;
        from = e.from();
        to = e.to();
        EXPECT_FALSE(e.cancel);
    });
    machine->stateChanged.Add(
        [&](StateManager& sender, StateChangedEventArgs&) { changedSender = &sender; });
    machine->ChangeState("B");
    EXPECT_EQ(changingSender, machine);
    EXPECT_EQ(changedSender, machine);
    EXPECT_EQ(from, "A");
    EXPECT_EQ(to, "B");
}

TEST_F(StateManagerTest, NamesReadNoneOnceTheirObjectsAreDestroyed) {
    Wake("A");
    Step();
    machine->ChangeState("B");
    Object::Destroy(State("A"));
    Step();
    EXPECT_EQ(machine->lastStateName(), std::nullopt);
    EXPECT_EQ(machine->last(), nullptr);
    EXPECT_EQ(Name(machine->currentStateName()), "B");
    // A destroyed state can no longer be switched to.
    machine->ChangeState("A");
    EXPECT_EQ(machine->current(), &State("B"));

    // Destroying the machine leaves its state, raising nothing.
    journal.clear();
    Object::Destroy(*holder);
    Step();
    // On destruction the disable comes before the exit, the reverse of a switch. C is absent
    // because it was already off, and A because it was already destroyed.
    EXPECT_EQ(journal, (Journal{"B.OnDisable", "B.OnExit"}));
}

TEST_F(StateManagerTest, AFailingStateReachesTheCallerAfterTheQueueAndLeavesItUsable) {
    Wake("A");
    Step();
    // The request is made before the throw, so the queue holds work at the moment the switch to B
    // fails.
    probes["B"]->onEnable = [this] {
        machine->ChangeState("C");
        throw std::runtime_error("B broke");
    };
    EXPECT_THROW(machine->ChangeState("B"), std::runtime_error);
    // The queued request ran before the failure came out.
    EXPECT_EQ(machine->current(), &State("C"));
    probes["B"]->onEnable = nullptr;
    // Were the machine still marked as switching after the exception, this request would only be
    // queued and C would stay current.
    machine->ChangeState("A");
    EXPECT_EQ(machine->current(), &State("A"));
}

}  // namespace
}  // namespace hideout::test
