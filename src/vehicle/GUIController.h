// GUIController: the dashboard. Shows the vehicle the orbit camera looks at (its TargetLookAt):
// rev needle, speed and unit, gear label, and one button per axle that switches it between
// driven and free-rolling. It finds the vehicle's components only on the target object itself,
// so while the target is a camera mount it leaves everything as it is.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sw {
class Text;
}
class CarController;

class GUIController : public sw::Component {
public:
    sw::Ref<sw::SceneObject> rpmNeedle;
    sw::Ref<sw::Text> unitUI;
    sw::Ref<sw::Text> speedUI;
    sw::Ref<sw::Text> gearUI;
    float maxRpm = 10000.0f;             ///< rpm at full scale
    float maxRpmAngle = 315.0f;          ///< degrees at full scale
    float zeroRpmAngle = 225.0f;         ///< degrees at 0 rpm
    bool isMetric = true;                ///< "km/h", else "mph"
    std::string transaxleButtonTemplate; ///< template name of one axle button
    sw::Ref<sw::SceneObject> canvas;     ///< parent of the axle buttons
    std::vector<sw::Ref<sw::SceneObject>> transaxleButtons;

    void start() override;
    void update() override;

    void SetMeter();
    void SetSpeed(float currentSpeed);
    void SetGear(int currentGear);
    void InitButtons();
    void ToggleAxle(int nr);
    void ToggleAbs(bool toggle);
    void ToggleAwd(bool toggle);
    void levelReset();

    /// The label of a gear index: the table's, or for an index outside it the number itself
    /// (forward gears past the table keep the table's "index - 1" pattern).
    static std::string gearLabel(int gear);

    int shownSpeed() const { return speed; }
    float smoothedRpm() const { return rpm; }

private:
    CarController* currentCar() const;
    static void setButtonLabel(sw::SceneObject* button, int nr, bool powered);

    sw::Ref<sw::Transform> vehicle;
    sw::Ref<sw::Transform> oldVehicle;
    int speed = 0;
    int gear = 0;
    std::string gearText;
    float rpm = 0.0f;
    float targetRpm = 0.0f;
    static const std::array<std::string, 22> gears;
};
