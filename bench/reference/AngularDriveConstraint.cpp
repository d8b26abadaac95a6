/*
 * Turns one body towards a target rotation relative to another body, or to the world, with a
 * damped spring of capped torque, and stops it at angular limits. The relative rotation at
 * construction becomes the rest pose from which targets and limits are measured. For each solve
 * Bullet calls getInfo1, which measures the limits and declares the row count, then getInfo2,
 * which fills those rows from the cached measurements. Every row is angular, so nothing here holds
 * the bodies' positions together.
 */
#include "bench/reference/AngularDriveConstraint.h"

#include <algorithm>
#include <cmath>

namespace gb::reference {

namespace {

// Rotation vector (axis · angle, radians) of a unit quaternion, taken the short way round.
btVector3 rotationVector(btQuaternion q) {
    // q and -q are the same rotation; w = -0.5 would read as 240 degrees, and flipped it reads as
    // 120.
    if (q.getW() < 0) q = -q;
    const btVector3 v(q.getX(), q.getY(), q.getZ());
    const btScalar s = v.length();
    // Near zero sin(angle / 2) is about angle / 2, so doubling v is accurate and avoids dividing
    // by zero.
    if (s < btScalar(1e-9)) return v * 2;
    const btScalar angle = 2 * std::atan2(s, q.getW());
    return v * (angle / s);
}

btScalar inverseMassAlong(const btRigidBody& body, const btVector3& axis) {
    return axis.dot(body.getInvInertiaTensorWorld() * axis);
}

}  // namespace

AngularDriveConstraint::AngularDriveConstraint(btRigidBody& body)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, body) {
    // With one body given, Bullet's fixed body stands in as B, so the rest pose is the body's
    // world rotation.
    captureRest();
}

AngularDriveConstraint::AngularDriveConstraint(btRigidBody& body, btRigidBody& connected)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, body, connected) {
    captureRest();
}

// Reads the world transforms, so both bodies must already be placed when the constraint is built.
void AngularDriveConstraint::captureRest() {
    const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
    const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
    rest_ = (qb.inverse() * qa).normalized();
    goal_ = (rest_ * target_.inverse()).normalized();
}

void AngularDriveConstraint::setTargetRotation(const btQuaternion& target) {
    const btScalar len = target.length();
    target_ = len > btScalar(1e-6) ? target / len : btQuaternion(0, 0, 0, 1);
    // The target enters inverted: a target of +30 degrees about X drives the body to -30 from
    // rest, which is also the sign measureLimits sees.
    goal_ = (rest_ * target_.inverse()).normalized();
}

void AngularDriveConstraint::setLimits(bool enabled, btScalar lowX, btScalar highX, btScalar y, btScalar z) {
    limited_ = enabled;
    low_[0] = std::min(lowX, highX);
    high_[0] = std::max(lowX, highX);
    low_[1] = -std::fabs(y);
    high_[1] = std::fabs(y);
    low_[2] = -std::fabs(z);
    high_[2] = std::fabs(z);
}

void AngularDriveConstraint::measureLimits() {
    limitRows_ = 0;
    if (!limited_) return;
    const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
    const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
    const btQuaternion frame = qb * rest_;
    // A's turn away from rest, in the rest frame carried along by B, so each component compares
    // directly with its limits in radians.
    const btVector3 r = rotationVector(frame.inverse() * qa);
    for (int i = 0; i < 3; ++i) {
        btScalar error = 0;
        if (r[i] > high_[i])
            error = high_[i] - r[i];
        else if (r[i] < low_[i])
            error = low_[i] - r[i];
        else
            continue;
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        // Signed way back into range: r = 0.7 against a high limit of 0.5 stores -0.2.
        limitError_[limitRows_] = error;
        limitFrameAxis_[limitRows_] = quatRotate(frame, axis);
        ++limitRows_;
    }
}

void AngularDriveConstraint::getInfo1(btConstraintInfo1* info) {
    measureLimits();
    // Must match the rows getInfo2 writes, since Bullet sizes the row arrays from this count.
    info->m_numConstraintRows = (driveActive() ? 3 : 0) + limitRows_;
    info->nub = 0;
}

void AngularDriveConstraint::getInfo2(btConstraintInfo2* info) {
    const int skip = info->rowskip;
    const btScalar h = info->fps > 0 ? 1 / info->fps : btScalar(0.01);
    int row = 0;

    if (driveActive()) {
        const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
        const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
        const btVector3 error = rotationVector((qb * goal_) * qa.inverse());
        const btVector3 w = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
        const btVector3 wTarget = quatRotate(qb, targetVelocity_);
        const btScalar k = spring_;
        const btScalar c = damper_;
        const btScalar soft = c + h * k;
        // Implicit spring and damper, stable at high stiffness: k = 100, c = 10, h = 0.01 give
        // soft = 11, so an error of 0.11 rad asks for 1 rad/s.
        const btScalar gamma = 1 / (h * soft);
        btVector3 correction = error * (k / soft);
        const btScalar speed = correction.length();
        if (speed > maxCorrection_) correction *= maxCorrection_ / speed;
        const btScalar impulseCap = maxTorque_ * h;

        for (int i = 0; i < 3; ++i, ++row) {
            btVector3 axis(0, 0, 0);
            axis[i] = 1;
            btScalar* j1 = info->m_J1angularAxis + row * skip;
            btScalar* j2 = info->m_J2angularAxis + row * skip;
            j1[0] = axis[0], j1[1] = axis[1], j1[2] = axis[2];
            j2[0] = -axis[0], j2[1] = -axis[1], j2[2] = -axis[2];

            const btScalar invMass = inverseMassAlong(m_rbA, axis) + inverseMassAlong(m_rbB, axis);
            // Two immovable bodies give an infinite cfm, which selects the fixed impulse below.
            const btScalar cfm = invMass > 0 ? gamma / invMass : SIMD_INFINITY;
            const int r = row * skip;
            // Bullet's iteration scales a row's remaining error by about -cfm each pass, so a
            // large cfm would settle slowly or diverge.
            if (cfm <= btScalar(0.5)) {
                info->m_constraintError[r] = wTarget[i] + correction[i];
                info->cfm[r] = cfm;
                info->m_lowerLimit[r] = -impulseCap;
                info->m_upperLimit[r] = impulseCap;
            } else {
                btScalar impulse = h * (k * error[i] + c * (wTarget[i] - w[i]));
                impulse = std::clamp(impulse, -impulseCap, impulseCap);
                info->m_constraintError[r] = 0;
                info->cfm[r] = 0;
                // Equal bounds make the solver apply exactly this impulse, whatever the row's
                // error.
                info->m_lowerLimit[r] = impulse;
                info->m_upperLimit[r] = impulse;
            }
        }
    }

    for (int l = 0; l < limitRows_; ++l, ++row) {
        const btVector3& axis = limitFrameAxis_[l];
        btScalar* j1 = info->m_J1angularAxis + row * skip;
        btScalar* j2 = info->m_J2angularAxis + row * skip;
        j1[0] = axis[0], j1[1] = axis[1], j1[2] = axis[2];
        j2[0] = -axis[0], j2[1] = -axis[1], j2[2] = -axis[2];
        const int r = row * skip;
        info->m_constraintError[r] = info->fps * info->erp * limitError_[l];
        info->cfm[r] = 0;
        // Past the high end only a negative impulse is allowed, so the limit pushes back into
        // range and never holds the body at the stop.
        if (limitError_[l] < 0) {
            info->m_lowerLimit[r] = -SIMD_INFINITY;
            info->m_upperLimit[r] = 0;
        } else {
            info->m_lowerLimit[r] = 0;
            info->m_upperLimit[r] = SIMD_INFINITY;
        }
    }
}

}  // namespace gb::reference
