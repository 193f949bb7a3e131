/*
 * Checks calling methods and setting fields on components by name. A type lists its members in a
 * static RegisterMembers, and Invoke runs a method only when both the name and the kind of
 * argument match an entry, returning false otherwise. SendMessage and BroadcastMessage pass the
 * same kind of call to an object's components or to its descendants as well. Handler keeps what it
 * receives in public members, so tests can see which method ran and with what value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace MethodTableTestTypes {

// The values are spelled out because callers pass a mood as a plain int.
enum class Mood { Calm = 0, Playful = 1, Grumpy = 2 };

class Handler : public Engine::Component {
public:
    // Between them the entries cover each kind of argument the tests use. The two called
    // Overloaded share a table name but point to differently named methods, so only the argument
    // can choose between them.
    static void RegisterMembers(Engine::TypeInfo<Handler>& t) {
        t.Method("Ping", &Handler::Ping)
            .Method("SetCount", &Handler::SetCount)
            .Method("SetFlag", &Handler::SetFlag)
            .Method("SetSpeed", &Handler::SetSpeed)
            .Method("SuccessLogin", &Handler::SuccessLogin)
            .Method("Greet", &Handler::Greet)
            .Method("Target", &Handler::Target)
            .Method("Peer", &Handler::Peer)
            .Method("SetMood", &Handler::SetMood)
            .Method("Overloaded", &Handler::OverloadedInt)
            .Method("Overloaded", &Handler::OverloadedText);
        t.Field("count", &Handler::count);
    }
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int v) { count = v; }
    void SetFlag(bool v) { flag = v; }
    void SetSpeed(float v) { speed = v; }
    void SuccessLogin(const Engine::JsonValue& reply) { login = reply["user_id"].AsString(); }
    void Greet(const std::string& who) { calls.push_back("Greet " + who); }
    void Target(Engine::GameObject* o) { target = o; }
    void Peer(Handler* h) { peer = h; }
    void SetMood(Mood m) { mood = m; }
    void OverloadedInt(int) { calls.push_back("int"); }
    // Takes its text by value while Greet takes a const reference, so both parameter forms are
    // exercised.
    void OverloadedText(std::string) { calls.push_back("text"); }

    std::vector<std::string> calls;
    int count = 0;
    bool flag = false;
    float speed = 0;
    std::string login;
    Engine::GameObject* target = nullptr;
    Handler* peer = nullptr;
    Mood mood = Mood::Calm;
};

// Registers nothing, so it serves as a pointer of the wrong type and as a component that ignores
// messages.
class Other : public Engine::Component {};

// Inherits the tables without declaring its own.
class QuietHandler : public Handler {};

// Adds to what it inherits, and replaces one method.
class LoudHandler : public Handler {
public:
    // Declaring this hides the base's function of the same name, so Inherit is needed to bring
    // Handler's entries in; without it SetCount would not be found here.
    static void RegisterMembers(Engine::TypeInfo<LoudHandler>& t) {
        t.Inherit<Handler>();
        t.Method("Ping", &LoudHandler::LoudPing).Method("Shout", &LoudHandler::Shout);
    }
    // Ping is not virtual. The replacement exists only in the table, so a direct C++ call to Ping
    // still runs the base method.
    void LoudPing() { calls.push_back("PING"); }
    void Shout() { calls.push_back("Shout"); }
};

}  // namespace MethodTableTestTypes

// Makes the type available by name. The tests look it up as plain Handler, without the namespace.
ENGINE_REGISTER_COMPONENT(MethodTableTestTypes::Handler)

namespace {

using namespace MethodTableTestTypes;
using MethodTableTest = EngineTest::EngineFixture;

TEST_F(MethodTableTest, CallsByNameReachTheMethodWithEachArgumentKind) {
    auto* object = Engine::GameObject::Create("H");
    auto* h = object->AddComponent<Handler>();
    // An object may hold two components of one type. Invoke acts on h alone, so this one serves
    // just as an argument.
    auto* peer = object->AddComponent<Handler>();
    Engine::JsonValue reply = Engine::JsonValue::MakeObject();
    reply.Set("user_id", "tabby01");

    EXPECT_TRUE(h->Invoke("Ping"));
    EXPECT_TRUE(h->Invoke("SetCount", 7));
    EXPECT_TRUE(h->Invoke("SetFlag", true));
    EXPECT_TRUE(h->Invoke("SetSpeed", 2.5f));
    EXPECT_TRUE(h->Invoke("SuccessLogin", reply));
    EXPECT_TRUE(h->Invoke("Greet", "Nabi"));
    EXPECT_TRUE(h->Invoke("Target", object));
    EXPECT_TRUE(h->Invoke("Peer", peer));
    // The int 2 is converted to the enum parameter and arrives as Grumpy.
    EXPECT_TRUE(h->Invoke("SetMood", 2));

    EXPECT_EQ(h->calls, (std::vector<std::string>{"Ping", "Greet Nabi"}));
    EXPECT_EQ(h->count, 7);
    EXPECT_TRUE(h->flag);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->login, "tabby01");
    EXPECT_EQ(h->target, object);
    EXPECT_EQ(h->peer, peer);
    EXPECT_EQ(h->mood, Mood::Grumpy);
    EXPECT_EQ(h->TypeName(), "Handler");
}

TEST_F(MethodTableTest, UnknownNamesAndMismatchedArgumentsDoNothing) {
    auto* object = Engine::GameObject::Create("H");
    auto* h = object->AddComponent<Handler>();
    auto* other = object->AddComponent<Other>();
    struct Case {
        const char* method;
        Engine::MethodArg arg;
    };
    // Conversions that C++ would make silently, such as 1.5f to 1 or 1 to true, are refused here.
    // An empty argument means a call without one.
    std::vector<Case> cases = {
        {"NoSuchMethod", {}},
        {"SetCount", {}},        // needs an int
        {"SetCount", 1.5f},      // float is not int
        {"SetCount", "7"},       // nor is text
        {"Ping", 3},             // takes nothing
        {"SetFlag", 1},          // int is not bool
        {"Peer", other},         // a component of another type
        {"SuccessLogin", "{}"},  // text is not a JSON value
    };
    for (const Case& c : cases) EXPECT_FALSE(h->Invoke(c.method, c.arg)) << c.method;
    // A refused call must also leave the component untouched.
    EXPECT_TRUE(h->calls.empty());
    EXPECT_EQ(h->count, 0);
    EXPECT_EQ(h->peer, nullptr);
}

TEST_F(MethodTableTest, OverloadsAreChosenByArgumentKind) {
    auto* h = Engine::GameObject::Create("H")->AddComponent<Handler>();
    EXPECT_TRUE(h->Invoke("Overloaded", 1));
    EXPECT_TRUE(h->Invoke("Overloaded", "x"));
    // Plain C++ would promote true to int and pick that overload; the table matches the exact kind
    // and finds none.
    EXPECT_FALSE(h->Invoke("Overloaded", true));
    EXPECT_EQ(h->calls, (std::vector<std::string>{"int", "text"}));
}

TEST_F(MethodTableTest, SendMessageReachesEveryComponentAndBroadcastTheDescendants) {
    auto* root = Engine::GameObject::Create("Root");
    auto* a = root->AddComponent<Handler>();
    auto* b = root->AddComponent<Handler>();
    // It has no SetCount, which must not turn the result of SendMessage into false.
    root->AddComponent<Other>();
    auto* child = Engine::GameObject::Create("Child", root);
    auto* c = child->AddComponent<Handler>();
    auto* hidden = Engine::GameObject::Create("Hidden", root);
    auto* d = hidden->AddComponent<Handler>();
    hidden->SetActive(false);

    EXPECT_TRUE(root->SendMessage("SetCount", 3));
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);
    // SendMessage stops at the object itself; the child gets a value only from the broadcast
    // below.
    EXPECT_EQ(c->count, 0);

    EXPECT_TRUE(root->BroadcastMessage("SetCount", 5));
    EXPECT_EQ(c->count, 5);
    EXPECT_EQ(d->count, 0) << "inactive objects are left out";
    EXPECT_FALSE(root->BroadcastMessage("NoSuchMethod"));
}

TEST_F(MethodTableTest, DerivedClassesInheritAndOverride) {
    auto* object = Engine::GameObject::Create("H");
    auto* quiet = object->AddComponent<QuietHandler>();
    auto* loud = object->AddComponent<LoudHandler>();
    // QuietHandler declares no table, so the name is found in the one it gets from Handler.
    EXPECT_TRUE(quiet->Invoke("SetCount", 4));
    EXPECT_EQ(quiet->count, 4);
    EXPECT_TRUE(loud->Invoke("Ping"));
    EXPECT_TRUE(loud->Invoke("Shout"));
    EXPECT_TRUE(loud->Invoke("SetCount", 9));
    EXPECT_EQ(loud->calls, (std::vector<std::string>{"PING", "Shout"}));
    EXPECT_EQ(loud->count, 9);
    // Found by the base's registered name, too.
    auto* another = Engine::GameObject::Create("L");
    // A fresh object is used because the first also holds a QuietHandler, which is a Handler too
    // and could be the one returned.
    auto* l = another->AddComponent<LoudHandler>();
    EXPECT_EQ(another->GetComponent("Handler"), l);
}

TEST_F(MethodTableTest, ComponentsByRegisteredName) {
    auto* object = Engine::GameObject::Create("H");
    Engine::Component* c = object->AddComponent("Handler");
    ASSERT_NE(c, nullptr);
    // The call returns a base pointer, so the cast confirms that the name created the right type.
    EXPECT_NE(dynamic_cast<Handler*>(c), nullptr);
    EXPECT_EQ(object->GetComponent("Handler"), c);
    // An unknown name gives null and a logged error that quotes it.
    EXPECT_EQ(object->AddComponent("NotAType"), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("NotAType"));
}

TEST_F(MethodTableTest, SetFieldChecksTheKind) {
    auto* h = Engine::GameObject::Create("H")->AddComponent<Handler>();
    EXPECT_TRUE(h->SetField("count", Engine::JsonValue(12)));
    EXPECT_EQ(h->count, 12);
    // Text is refused for an int field, and the earlier 12 must survive the failed call.
    EXPECT_FALSE(h->SetField("count", Engine::JsonValue("twelve")));
    EXPECT_EQ(h->count, 12);
    EXPECT_FALSE(h->SetField("missing", Engine::JsonValue(1)));
    EXPECT_EQ(h->GetField("count").AsInt(), 12);
}

}  // namespace
