/*
 * Sends named messages to nodes and checks who receives them, what the send returns and what is
 * logged. Listener registers its handlers as it wakes, so it can answer as soon as it is added to
 * an active node. Sending through a node returns a count, while sending through the engine looks
 * the node up by name and returns whether a handler was found.
 */
#include "engine_fixture.h"

namespace burrow::testing {
namespace {

class Listener : public Behaviour {
  BURROW_COMPONENT(Listener)
 public:
  std::vector<std::string> received;

 protected:
  void Awake() override {
    OnMessage("SetVersion", [this](std::string_view arg) { received.push_back("SetVersion:" + std::string(arg)); });
    OnMessage("Ping", [this] { received.push_back("Ping"); });
    OnMessage("Explode", [] { throw EngineError("bad callback"); });
    // Two handlers of one name, the first of which takes the whole node down at once.
    OnMessage("Vanish", [this] { Engine::Current().world().DestroyImmediate(node()); });
    // Reached only if delivery goes on after the handler above destroyed the node, and with it the
    // object that this lambda's pointer refers to.
    OnMessage("Vanish", [this] { received.push_back("Vanish after destruction"); });
  }
};

class MessageTest : public EngineTest {};

TEST_F(MessageTest, ReachesEveryComponentOfTheNodeThatHandlesIt) {
  Node& node = world().CreateNode("AndroidObj");
  auto& a = node.AddComponent<Listener>();
  auto& b = node.AddComponent<Listener>();
  EXPECT_EQ(node.SendMessage("SetVersion", "huawei"), 2);
  EXPECT_EQ(node.SendMessage("Ping"), 2);
  EXPECT_EQ(a.received, (std::vector<std::string>{"SetVersion:huawei", "Ping"}));
  // Both listeners receive the same messages; the first one handling a message does not consume
  // it.
  EXPECT_EQ(b.received, a.received);
  EXPECT_EQ(node.SendMessage("Unknown"), 0);
}

TEST_F(MessageTest, AHandlerThatDestroysItsNodeEndsTheDeliveryCleanly) {
  Node& node = world().CreateNode("Prop");
  node.AddComponent<Listener>();
  node.AddComponent<Listener>();
  // Four handlers match, two on each listener, but the first one destroys the node. Delivery stops
  // there and the count stays at 1.
  EXPECT_EQ(node.SendMessage("Vanish"), 1);
  EXPECT_FALSE(world().Find("Prop"));
}

TEST_F(MessageTest, ByNodeNameAndFailuresAreLogged) {
  Node& node = world().CreateNode("AndroidObj");
  auto& listener = node.AddComponent<Listener>();
  EXPECT_TRUE(engine_.SendMessage("AndroidObj", "SetVersion", "1"));
  EXPECT_EQ(listener.received.size(), 1u);
  EXPECT_FALSE(engine_.SendMessage("Nobody", "Ping"));
  EXPECT_TRUE(log_.Contains("[error] message Ping to 'Nobody': no active node of that name"));
  EXPECT_FALSE(engine_.SendMessage("AndroidObj", "Nothing"));
  EXPECT_TRUE(log_.Contains("[error] message Nothing to 'AndroidObj': no component handles it"));
  // True although the handler throws: the message was delivered, and the failure is only logged.
  EXPECT_TRUE(engine_.SendMessage("AndroidObj", "Explode"));
  EXPECT_TRUE(log_.Contains("[error] message Explode of Listener on 'AndroidObj' failed: bad callback"));
}

}  // namespace
}  // namespace burrow::testing
