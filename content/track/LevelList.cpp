/*
 * Reads levels.json into LevelDetail records, kept in file order. The file and then each level are
 * checked against their tables, followed by the rules a table can't express: known road kinds with
 * a loaded template, a start with a checkPoint, RoadEnd last, at most one raft and rising star
 * times. The first broken rule ends the reading through Fail, so a partial list is never returned.
 * Road templates and road infos must be filled beforehand, both indexed by road kind minus one.
 */
#include "content/track/LevelList.h"

#include "track/RoadType.h"

namespace content::track {

namespace {

constexpr int kMaxBots = 4;  // lateral slots of the field
constexpr int kMaxLevels = 10000;
constexpr int kMaxRoadsPerLevel = 256;

// The array behind a namespace-scope initializer_list lives as long as the list itself, so these
// tables stay valid for every call.
const Schema kFileFields = {
    {"levels", Kind::List, Between(1, kMaxLevels), Need::Required, "one level at least"},
};

const Schema kLevelFields = {
    {"IDLevel", Kind::Text, Between(0, kMaxNameLength), Need::Optional, "a name is shown on one line"},
    {"numBot", Kind::Whole, Between(0, kMaxBots), Need::Optional, "the field has four bot lanes"},
    {"listRoad", Kind::List, Between(1, kMaxRoadsPerLevel), Need::Required, "one road at least"},
    {"stars", Kind::List, Between(3, 3), Need::Optional, "the times of three, two and one star"},
};

// A race lasts three minutes at the most; a star time beyond that is a typo.
const Field kStarTime = {"stars", Kind::Number, Above(0, 180), Need::Required, "seconds of a finishing time"};

}  // namespace

std::vector<LevelDetail> ReadLevels(const std::string& dir,
                                    const std::vector<std::shared_ptr<eng::Node>>& roadTemplates,
                                    const std::vector<RoadInfo>& roads) {
  const std::string file = "levels.json";
  const Json j = ReadJson(dir, file);
  Check(j, kFileFields, file, "");
  const Json& list = j["levels"];
  std::vector<LevelDetail> levels;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& l = list[i];
    std::string entry = Entry("level", i);
    // The name goes into the entry before the rest is checked, so that every
    // message names the level as the designer knows it.
    if (l.isObject() && l.has("IDLevel") && l["IDLevel"].isText()) entry += " (" + Quoted(l["IDLevel"].text()) + ")";
    // From here on listRoad is known to hold at least one entry, which the front() and back()
    // calls below depend on.
    Check(l, kLevelFields, file, entry);
    LevelDetail level;
    level.IDLevel = TextOr(l, "IDLevel");
    level.numBot = WholeOr(l, "numBot", 0);
    const Json& roadsOf = l["listRoad"];
    int rafts = 0;
    for (size_t k = 0; k < roadsOf.size(); ++k) {
      // The table bounds only the number of roads, so the kind of each entry is tested here.
      const std::string name = roadsOf[k].isText() ? roadsOf[k].text() : std::string();
      // A NUL inside the name must not make "RoadEnd\0..." pass as RoadEnd.
      const int kind = name.find('\0') == std::string::npos ? RoadTypeFromName(name.c_str()) : 0;
      // Must come before the lookups below: kind 0 minus one would wrap to a huge index.
      if (kind == 0) Fail(file, entry + ": road " + std::to_string(k + 1) + " " + Quoted(name) + " is not a road kind");
      if (!roadTemplates[static_cast<size_t>(kind - 1)])
        Fail(file, entry + " uses " + name + " but roads/" + name + ".json is missing (a template per kind used)");
      // Counts uses, not kinds: the same raft road listed twice makes two.
      if (roads[static_cast<size_t>(kind - 1)].hasRaft) ++rafts;
      level.listRoad.push_back(static_cast<RoadType>(kind));
    }
    const int first = static_cast<int>(level.listRoad.front());
    if (!roads[static_cast<size_t>(first - 1)].hasCheckPoint)
      Fail(file, entry + " starts with " + std::string(RoadTypeName(first)) +
                     ", which has no checkPoint (the player starts there)");
    if (level.listRoad.back() != RoadType::RoadEnd)
      Fail(file, entry + " ends with " + std::string(RoadTypeName(static_cast<int>(level.listRoad.back()))) +
                     " (every level ends with RoadEnd, which carries the finish)");
    if (rafts > 1)
      Fail(file, entry + " has " + std::to_string(rafts) +
                     " segments with a raft (at most one: bots heed the first raft they find)");
    // Without star times the list is empty, the loop does not run and level.stars stays empty.
    const Json& stars = ListOr(l, "stars");
    for (size_t k = 0; k < stars.size(); ++k) {
      // The level table checks only that there are three entries; each value is held to its own
      // rule here.
      CheckValue(stars[k], kStarTime, file, entry + " star time " + std::to_string(k + 1));
      const float t = stars[k].real();
      // Times must rise strictly: for 40, 55, 55 the third is refused, as 55 is not above 55. The
      // first has nothing to compare with, and back() on an empty vector is undefined, so
      // emptiness is tested first.
      if (!level.stars.empty() && t <= level.stars.back())
        Fail(file, entry + ": star time " + std::to_string(k + 1) + " (" + Num(t) + ") is not above star time " +
                       std::to_string(k) + " (" + Num(level.stars.back()) +
                       "): three stars take the shortest time, one star the longest");
      level.stars.push_back(t);
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace content::track
