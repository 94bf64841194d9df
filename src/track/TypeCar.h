// The vehicle kinds; no operation branches on them.
#pragma once

enum class TypeCar : int {
  ambulance = 1,
  bus = 2,
  car = 3,
  car1 = 4,
  lambo = 5,
  lambo1 = 6,
  moto = 7,
  moto1 = 8,
  moto2 = 9,
  police = 10,
  sport = 11,
  suv = 12,
  taxi = 13,
  taxi1 = 14,
  truck = 15,
  truck1 = 16,
  truck2 = 17,
};
