#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace gb {

/// A whole joint as one constraint: an optional ball joint at two pivots, an angular spring-damper that
/// turns a body toward a goal rotation relative to its connected body (or the world), and optional angular
/// limits. One constraint of up to six rows (three linear, three angular, plus the limits that are reached)
/// costs the solver one setup and one pass per iteration, where a ball joint beside a separate drive cost
/// two.
///
/// The ball rows hold the pivot in the body's frame on the pivot in the connected body's frame (in the world
/// for a world joint), corrected by the solver's error reduction like any Bullet joint. They come after the
/// drive's rows, so each pass ends with the pivots held.
///
/// The three drive rows act on the shortest-path rotation error e (a rotation vector, radians) between the
/// body and its goal, and on the relative angular velocity w (rad/s), along the world axes between two
/// bodies and along the body's principal axes against the world (there they do not push on each other
/// through its inertia). For a step h, spring k (N·m/rad) and damper c (N·m·s/rad) each row is the implicit
/// spring-damper
///     ERP = h·k / (c + h·k),   gamma = 1 / (h·(c + h·k)),   Bullet CFM = gamma · m_eff
/// where m_eff is the row's effective mass (Bullet's joint CFM is relative to it). When that CFM would pass
/// 0.5 (a spring soft for the body's inertia, where the solver's iteration on CFM stops converging) the row
/// becomes the explicit impulse h·(k·e + c·(w_target − w)) instead, stable exactly in that range.
/// Row impulses are limited to ±F·h for a maximum torque F, and the position correction speed k·e/(c + h·k)
/// is capped so that a stiff drive asked to jump far cannot tear the ball joint apart.
///
/// Optional angular limits keep the rotation vector of the body relative to its rest pose, in the rest
/// frame, within [lowX, highX] about X and ±Y, ±Z about the other two axes (radians).
class DrivenJoint : public btTypedConstraint {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    /// A joint of `body` against the world.
    explicit DrivenJoint(btRigidBody& body);
    /// A joint of `body` against `connected`; the current relative rotation becomes the rest pose.
    DrivenJoint(btRigidBody& body, btRigidBody& connected);

    /// Locks the pivot: `pivotA` in the body's frame stays on `pivotB` in the connected body's frame (in the
    /// world for a world joint).
    void setBall(const btVector3& pivotA, const btVector3& pivotB);
    /// Lets the body move freely; only the drive and the limits act.
    void clearBall() { ball_ = false; }
    bool hasBall() const { return ball_; }
    const btVector3& pivotInA() const { return pivotA_; }
    const btVector3& pivotInB() const { return pivotB_; }
    void setPivotA(const btVector3& p) { pivotA_ = p; }
    void setPivotB(const btVector3& p) { pivotB_ = p; }

    /// The goal is rest · inverse(target) relative to the connected frame: identity holds the rest pose.
    void setTargetRotation(const btQuaternion& target);
    const btQuaternion& targetRotation() const { return target_; }
    /// Angular velocity of the body relative to the connected body, in the connected body's frame (rad/s),
    /// fed forward so that a moving goal is followed without the spring's lag.
    void setTargetAngularVelocity(const btVector3& w) { targetVelocity_ = w; }
    const btVector3& targetAngularVelocity() const { return targetVelocity_; }
    void setSpring(btScalar k) { spring_ = k > 0 ? k : 0; }
    void setDamper(btScalar c) { damper_ = c > 0 ? c : 0; }
    /// Maximum torque per row (N·m); infinite by default.
    void setMaxTorque(btScalar f) { maxTorque_ = f > 0 ? f : 0; }
    /// Cap of the position correction speed (rad/s).
    void setMaxCorrectionSpeed(btScalar w) { maxCorrection_ = w > 0 ? w : 0; }
    btScalar spring() const { return spring_; }
    btScalar damper() const { return damper_; }
    btScalar maxTorque() const { return maxTorque_; }
    btScalar maxCorrectionSpeed() const { return maxCorrection_; }

    /// Enables limits on the rotation away from the rest pose (radians, in the rest frame).
    void setLimits(bool enabled, btScalar lowX, btScalar highX, btScalar y, btScalar z);
    /// Makes the current relative rotation the rest pose.
    void captureRest();
    const btQuaternion& restRotation() const { return rest_; }

    /// Recognises a DrivenJoint among a solver's constraints (Bullet's user constraint type).
    static constexpr int kConstraintType = 0x6a6f696e;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    bool driveActive() const { return spring_ > 0 || damper_ > 0; }
    void measureLimits();
    int ballRows(btConstraintInfo2* info, int first);
    int driveRows(btConstraintInfo2* info, int row);
    void limitRows(btConstraintInfo2* info, int row);

    bool ball_ = false;
    btVector3 pivotA_{0, 0, 0};
    btVector3 pivotB_{0, 0, 0};

    btQuaternion rest_{0, 0, 0, 1};
    btQuaternion target_{0, 0, 0, 1};
    btQuaternion goal_{0, 0, 0, 1};  // rest · inverse(target), cached
    btVector3 targetVelocity_{0, 0, 0};
    btScalar spring_ = 0;
    btScalar damper_ = 0;
    btScalar maxTorque_ = SIMD_INFINITY;
    btScalar maxCorrection_ = 30;

    bool limited_ = false;
    btScalar low_[3] = {0, 0, 0};
    btScalar high_[3] = {0, 0, 0};
    // tan² of half the angle (a little short of the nearest limit) within which no limit can be reached
    btScalar clearAngleTan2_ = -1;
    // Filled by getInfo1 for getInfo2: which limit rows are active and by how much they are violated.
    int limitRows_ = 0;
    btScalar limitError_[3] = {0, 0, 0};
    btVector3 limitFrameAxis_[3];
};

}  // namespace gb
