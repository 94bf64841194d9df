// A segment template, read as the kind its "roadType" names (the first kind
// when it names none), against the shipped props and cars.
#include "content/TrackLibrary.h"
#include "content/track/RoadTemplates.h"
#include "fuzz/FuzzFiles.h"
#include "track/RoadType.h"

namespace {

struct Shipped {
  content::track::PropTable props;
  content::track::CarTable cars;
  content::track::CarInfoTable carInfo;
};

const Shipped& Library() {
  static const Shipped shipped = [] {
    Shipped s;
    s.props = content::track::ReadProps(fuzz::DataCopy());
    for (const auto& e : std::filesystem::directory_iterator(fuzz::Scratch() / "data/cars")) {
      const std::string name = e.path().stem().string();
      s.cars[name] = content::track::ReadCar(fuzz::DataCopy(), name, s.carInfo[name]);
    }
    return s;
  }();
  return shipped;
}

// The kind named after "roadType" in the text, so the shipped files make
// seeds that get past the name check.
int KindOf(const std::string& text) {
  const auto key = text.find("\"roadType\"");
  if (key == std::string::npos) return 1;
  const auto open = text.find('"', text.find(':', key) + 1);
  const auto close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return 1;
  const int kind = RoadTypeFromName(text.substr(open + 1, close - open - 1).c_str());
  return kind == 0 ? 1 : kind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Shipped& shipped = Library();
  const int kind = KindOf(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::WriteFile(fuzz::Scratch() / "data/roads" / (std::string(RoadTypeName(kind)) + ".json"), data, size);
  content::track::RoadInfo info;
  try {
    content::track::ReadRoad(fuzz::DataCopy(), kind, shipped.props, shipped.cars, shipped.carInfo, info);
  } catch (const content::ContentError&) {
  }
  return 0;
}
