/*
 * Checks the subview tree. Subviews are kept in back-to-front order and can be added, inserted,
 * moved, exchanged and removed. Adding a view that already has a parent first takes it off that
 * parent. Cycles and bad indices throw and leave the order as it was. Superview links are weak, so
 * a removed or orphaned view lives only as long as outside owners keep it. viewWithTag searches
 * depth first, starting with the view itself. A tree-wide generation counter rises on visible
 * changes to views on the tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/view/view.h"

namespace quorlith {
namespace {

// A parent with subviews named A, B, C, D from back to front.
struct Stack {
  // Each test builds a fresh Stack, so cases never see each other's changes.
  std::shared_ptr<View> parent = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  std::shared_ptr<View> a = named("A"), b = named("B"), c = named("C"), d = named("D");

  Stack() {
    for (const auto& v : {a, b, c, d}) parent->addSubview(v);
  }
  static std::shared_ptr<View> named(const char* name) {
    auto v = std::make_shared<View>();
    v->setName(name);
    return v;
  }
  // Names are joined back to front, so "ABCD" is the order after construction.
  std::string order() const {
    std::string s;
    for (const auto& v : parent->subviews()) s += v->name();
    return s;
  }
};

// Inserting a view that is already a subview takes it out first, so the index is its final place.
// Inserting b at 3 leaves ACD, then gives ACDB. Indices past the end clamp to the front, and
// moving a view that is not a subview does nothing.
TEST(ViewTree, ReorderingOperations) {
  struct Case {
    const char* name;
    std::function<void(Stack&)> op;
    const char* order;
  } cases[] = {
      {"add an existing subview brings it to the front", [](Stack& s) { s.parent->addSubview(s.a); }, "BCDA"},
      {"insert a new view", [](Stack& s) { s.parent->insertSubview(Stack::named("E"), 1); }, "AEBCD"},
      {"insert past the end", [](Stack& s) { s.parent->insertSubview(Stack::named("E"), 99); }, "ABCDE"},
      {"insert an existing view: the index is its final place", [](Stack& s) { s.parent->insertSubview(s.b, 3); }, "ACDB"},
      {"insert an existing view at the back", [](Stack& s) { s.parent->insertSubview(s.d, 0); }, "DABC"},
      {"above a sibling further front", [](Stack& s) { s.parent->insertSubviewAbove(s.a, *s.c); }, "BCAD"},
      {"above a sibling further back", [](Stack& s) { s.parent->insertSubviewAbove(s.d, *s.a); }, "ADBC"},
      {"below a sibling further back", [](Stack& s) { s.parent->insertSubviewBelow(s.d, *s.b); }, "ADBC"},
      {"below a sibling further front", [](Stack& s) { s.parent->insertSubviewBelow(s.a, *s.d); }, "BCAD"},
      {"below the rearmost", [](Stack& s) { s.parent->insertSubviewBelow(Stack::named("E"), *s.a); }, "EABCD"},
      {"bring to front", [](Stack& s) { s.parent->bringSubviewToFront(*s.b); }, "ACDB"},
      {"send to back", [](Stack& s) { s.parent->sendSubviewToBack(*s.c); }, "CABD"},
      {"exchange", [](Stack& s) { s.parent->exchangeSubviews(0, 3); }, "DBCA"},
      {"move one step to the front", [](Stack& s) { s.parent->moveSubview(*s.b, 2); }, "ACBD"},
      {"move one step to the back", [](Stack& s) { s.parent->moveSubview(*s.c, 1); }, "ACBD"},
      {"move past the end", [](Stack& s) { s.parent->moveSubview(*s.a, 99); }, "BCDA"},
      {"move a stranger", [](Stack& s) { s.parent->moveSubview(*Stack::named("E"), 0); }, "ABCD"},
      {"remove", [](Stack& s) { s.c->removeFromSuperview(); }, "ABD"},
  };
  for (const auto& c : cases) {
    Stack s;
    c.op(s);
    EXPECT_EQ(s.order(), c.order) << c.name;
    // After every operation, each remaining subview's superview points back at the parent.
    for (const auto& v : s.parent->subviews()) EXPECT_EQ(v->superview(), s.parent) << c.name;
  }
}

// Making a parent a child of its own descendant, or a view its own subview, throws
// invalid_argument. So does naming a sibling that is not a subview. Index 4 is out of range among
// four subviews. None of these change the parent's order.
TEST(ViewTree, MisuseIsAProgrammerError) {
  Stack s;
  auto child = Stack::named("E");
  s.a->addSubview(child);
  EXPECT_THROW(child->addSubview(s.parent), std::invalid_argument);
  EXPECT_THROW(s.a->addSubview(s.a), std::invalid_argument);
  EXPECT_THROW(s.parent->exchangeSubviews(1, 4), std::out_of_range);
  EXPECT_THROW(s.parent->insertSubviewAbove(Stack::named("F"), *child), std::invalid_argument);
  EXPECT_EQ(s.order(), "ABCD");
}

TEST(ViewTree, SuperviewsAreWeakAndRemovalKeepsTheView) {
  Stack s;
  auto other = std::make_shared<View>();
  // b has a single parent, so adding it to other drops it from the stack.
  other->addSubview(s.b);  // moving takes it off the old parent
  EXPECT_EQ(s.order(), "ACD");
  EXPECT_EQ(s.b->superview(), other);

  std::weak_ptr<View> watched = s.c;
  s.c->removeFromSuperview();
  // After removal the parent no longer holds c, so resetting the test's pointer frees it.
  s.c.reset();
  EXPECT_TRUE(watched.expired());  // nobody else held it

  std::weak_ptr<View> parent = s.parent;
  s.parent.reset();
  EXPECT_TRUE(parent.expired());  // children do not keep their parent alive
  // Once the parent is freed, a child's weak superview link reads as null.
  EXPECT_EQ(s.a->superview(), nullptr);
}

// The search checks the view itself, then each subview's whole branch in back-to-front order.
// deep, under the first subview, is therefore found before second, although both have tag 5.
TEST(ViewTree, ViewWithTagSearchesDepthFirstFromItself) {
  auto root = std::make_shared<View>();
  auto first = std::make_shared<View>(), deep = std::make_shared<View>(), second = std::make_shared<View>();
  root->addSubview(first);
  first->addSubview(deep);
  root->addSubview(second);
  root->setTag(7);
  deep->setTag(5);
  second->setTag(5);
  EXPECT_EQ(root->viewWithTag(7), root);
  EXPECT_EQ(root->viewWithTag(5), deep);  // the first branch is searched to the bottom first
  EXPECT_EQ(second->viewWithTag(5), second);
  EXPECT_EQ(root->viewWithTag(6), nullptr);
}

// Every change listed raises treeGeneration. The grandchild reads the same value as the root, so
// the counter is shared across the tree.
TEST(ViewTree, EveryVisibleChangeBumpsTheTreeGeneration) {
  Stack s;
  auto grandchild = Stack::named("G");
  s.b->addSubview(grandchild);
  const std::function<void()> changes[] = {
      [&] { grandchild->setCenter({1, 2}); },
      [&] { grandchild->setAlpha(0.5); },
      [&] { grandchild->setHidden(true); },
      [&] { grandchild->setBackgroundColor(Color::white(1)); },
      [&] { grandchild->setTransform(AffineTransform::scale(2, 2)); },
      [&] { s.parent->bringSubviewToFront(*s.a); },
      [&] { s.d->removeFromSuperview(); },
      [&] { s.b->addSubview(Stack::named("H")); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    auto before = s.parent->treeGeneration();
    changes[i]();
    EXPECT_GT(s.parent->treeGeneration(), before) << "change " << i;
    EXPECT_EQ(grandchild->treeGeneration(), s.parent->treeGeneration());
  }
  // Setting what is already there, or changing a view off the tree, draws nothing new.
  auto before = s.parent->treeGeneration();
  grandchild->setCenter({1, 2});
  s.parent->bringSubviewToFront(*s.a);
  s.d->setAlpha(0.1);
  EXPECT_EQ(s.parent->treeGeneration(), before);
}

}  // namespace
}  // namespace quorlith
