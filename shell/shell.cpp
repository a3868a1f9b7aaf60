// Placeholder until the window lands.
namespace quorlith::shell {}
