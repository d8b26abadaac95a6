#include "engine/physics/DrivenJoint.h"

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

// Rotation vector (axis · angle, radians) of a unit quaternion, taken the short way round.
btVector3 rotationVector(btQuaternion q) {
    if (q.getW() < 0) q = -q;
    const btVector3 v(q.getX(), q.getY(), q.getZ());
    const btScalar s = v.length();
    if (s < btScalar(1e-9)) return v * 2;
    const btScalar angle = 2 * std::atan2(s, q.getW());
    return v * (angle / s);
}

void setRow(btScalar* row, const btVector3& v) {
    row[0] = v.x();
    row[1] = v.y();
    row[2] = v.z();
}

// An angular row of both bodies about one axis: +axis on the body, −axis on the one it hangs from.
void setAngularRow(btTypedConstraint::btConstraintInfo2* info, int row, const btVector3& axis) {
    const int r = row * info->rowskip;
    setRow(info->m_J1angularAxis + r, axis);
    setRow(info->m_J2angularAxis + r, -axis);
}

}  // namespace

DrivenJoint::DrivenJoint(btRigidBody& body) : btTypedConstraint(MAX_CONSTRAINT_TYPE, body) {
    setUserConstraintType(kConstraintType);
    captureRest();
}

DrivenJoint::DrivenJoint(btRigidBody& body, btRigidBody& connected)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, body, connected) {
    setUserConstraintType(kConstraintType);
    captureRest();
}

void DrivenJoint::setBall(const btVector3& pivotA, const btVector3& pivotB) {
    ball_ = true;
    pivotA_ = pivotA;
    pivotB_ = pivotB;
}

void DrivenJoint::captureRest() {
    const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
    const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
    rest_ = (qb.inverse() * qa).normalized();
    goal_ = (rest_ * target_.inverse()).normalized();
}

void DrivenJoint::setTargetRotation(const btQuaternion& target) {
    const btScalar len = target.length();
    target_ = len > btScalar(1e-6) ? target / len : btQuaternion(0, 0, 0, 1);
    goal_ = (rest_ * target_.inverse()).normalized();
}

void DrivenJoint::setLimits(bool enabled, btScalar lowX, btScalar highX, btScalar y, btScalar z) {
    limited_ = enabled;
    low_[0] = std::min(lowX, highX);
    high_[0] = std::max(lowX, highX);
    low_[1] = -std::fabs(y);
    high_[1] = std::fabs(y);
    low_[2] = -std::fabs(z);
    high_[2] = std::fabs(z);
    // The rotation's angle bounds each of its rotation vector's components, so an angle short of the nearest
    // limit reaches none: angle < m exactly when the quaternion's |xyz| < w·tan(m/2). A hundredth is kept
    // back from m so that rounding never decides it.
    btScalar nearest = SIMD_PI;
    for (int i = 0; i < 3; ++i)
        nearest =
            std::min(nearest, std::min(std::max(high_[i], btScalar(0)), std::max(-low_[i], btScalar(0))));
    const btScalar t = std::tan(btScalar(0.99) * nearest / 2);
    clearAngleTan2_ = nearest > 0 ? t * t : btScalar(-1);
}

void DrivenJoint::measureLimits() {
    limitRows_ = 0;
    if (!limited_) return;
    const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
    const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
    const btQuaternion frame = qb * rest_;
    const btQuaternion relative = frame.inverse() * qa;
    const btScalar w = relative.getW();
    const btScalar s2 = relative.getX() * relative.getX() + relative.getY() * relative.getY() +
                        relative.getZ() * relative.getZ();
    if (s2 < w * w * clearAngleTan2_) return;
    const btVector3 r = rotationVector(relative);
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
        limitError_[limitRows_] = error;
        limitFrameAxis_[limitRows_] = quatRotate(frame, axis);
        ++limitRows_;
    }
}

void DrivenJoint::getInfo1(btConstraintInfo1* info) {
    measureLimits();
    info->m_numConstraintRows = (ball_ ? 3 : 0) + (driveActive() ? 3 : 0) + limitRows_;
    info->nub = 0;
}

void DrivenJoint::getInfo2(btConstraintInfo2* info) {
    // The rows solved last in each pass are met best: the pivot comes after the drive, so that a robot
    // whose springs are gone folds under its weight instead of hanging on its dampers.
    int row = driveRows(info, 0);
    row = ballRows(info, row);
    limitRows(info, row);
}

// The pivot's velocity on the body, v_A + w_A × a, less the same on the connected body, is held at the
// error reduction's speed toward the two pivots meeting.
int DrivenJoint::ballRows(btConstraintInfo2* info, int first) {
    if (!ball_) return first;
    const int skip = info->rowskip;
    const btTransform& ta = m_rbA.getCenterOfMassTransform();
    const btTransform& tb = m_rbB.getCenterOfMassTransform();
    const btVector3 a1 = ta.getBasis() * pivotA_;
    const btVector3 a2 = tb.getBasis() * pivotB_;
    const btVector3 gap = (tb.getOrigin() + a2) - (ta.getOrigin() + a1);
    const btScalar k = info->fps * info->erp;
    for (int i = 0; i < 3; ++i) {
        const int r = (first + i) * skip;
        info->m_J1linearAxis[r + i] = 1;
        if (info->m_J2linearAxis) info->m_J2linearAxis[r + i] = -1;
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        // (w × a)·e_i = w·(a × e_i)
        setRow(info->m_J1angularAxis + r, a1.cross(axis));
        setRow(info->m_J2angularAxis + r, -a2.cross(axis));
        info->m_constraintError[r] = k * gap[i];
    }
    return first + 3;
}

int DrivenJoint::driveRows(btConstraintInfo2* info, int row) {
    if (!driveActive()) return row;
    const btScalar h = info->fps > 0 ? 1 / info->fps : btScalar(0.01);
    const btQuaternion qa = m_rbA.getWorldTransform().getRotation();
    const btQuaternion qb = m_rbB.getWorldTransform().getRotation();
    const btVector3 error = rotationVector((qb * goal_) * qa.inverse());
    const btVector3 w = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
    const btVector3 wTarget = quatRotate(qb, targetVelocity_);
    const btScalar k = spring_;
    const btScalar c = damper_;
    const btScalar soft = c + h * k;
    const btScalar gamma = 1 / (h * soft);
    btVector3 correction = error * (k / soft);
    const btScalar speed = correction.length();
    if (speed > maxCorrection_) correction *= maxCorrection_ / speed;
    const btScalar impulseCap = maxTorque_ * h;

    // Against the world (or anything that cannot turn) the rows lie along the body's principal axes, where
    // they do not push on each other through its inertia. Between two bodies they lie along the world axes,
    // and each row's inverse effective mass is a diagonal entry.
    const btMatrix3x3& invA = m_rbA.getInvInertiaTensorWorld();
    const btMatrix3x3& invB = m_rbB.getInvInertiaTensorWorld();
    const bool againstWorld = m_rbB.getInvInertiaDiagLocal().fuzzyZero();
    const btMatrix3x3& basisA = m_rbA.getCenterOfMassTransform().getBasis();
    const btVector3& principal = m_rbA.getInvInertiaDiagLocal();

    for (int i = 0; i < 3; ++i, ++row) {
        btVector3 axis(0, 0, 0);
        btScalar invMass = 0;
        if (againstWorld) {
            axis = basisA.getColumn(i);
            invMass = principal[i];
        } else {
            axis[i] = 1;
            invMass = invA[i][i] + invB[i][i];
        }
        setAngularRow(info, row, axis);
        const btScalar cfm = invMass > 0 ? gamma / invMass : SIMD_INFINITY;
        const int r = row * info->rowskip;
        if (cfm <= btScalar(0.5)) {
            info->m_constraintError[r] = axis.dot(wTarget + correction);
            info->cfm[r] = cfm;
            info->m_lowerLimit[r] = -impulseCap;
            info->m_upperLimit[r] = impulseCap;
        } else {
            btScalar impulse = h * (k * axis.dot(error) + c * axis.dot(wTarget - w));
            impulse = std::clamp(impulse, -impulseCap, impulseCap);
            info->m_constraintError[r] = 0;
            info->cfm[r] = 0;
            info->m_lowerLimit[r] = impulse;
            info->m_upperLimit[r] = impulse;
        }
    }
    return row;
}

void DrivenJoint::limitRows(btConstraintInfo2* info, int row) {
    for (int l = 0; l < limitRows_; ++l, ++row) {
        setAngularRow(info, row, limitFrameAxis_[l]);
        const int r = row * info->rowskip;
        info->m_constraintError[r] = info->fps * info->erp * limitError_[l];
        info->cfm[r] = 0;
        if (limitError_[l] < 0) {
            info->m_lowerLimit[r] = -SIMD_INFINITY;
            info->m_upperLimit[r] = 0;
        } else {
            info->m_lowerLimit[r] = 0;
            info->m_upperLimit[r] = SIMD_INFINITY;
        }
    }
}

}  // namespace gb
