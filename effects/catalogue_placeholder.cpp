// Placeholder until the filter catalogue lands.
namespace quorlith {}
