/*
 * Runs Bullet's sequential impulse solver with a cheaper path for driven joints. Setup turns the
 * joints into solver rows and notes whether all of them are driven joints; each iteration then
 * works on those rows. Passes within the world's iteration count solve joints, contacts and
 * friction together, while later passes, there for joints that ask for more iterations, solve
 * joint rows alone and stop early once these settle. The list of rows still wanting passes is
 * shared between setup and the iterations, so setup must come first in every solve.
 */
#include "engine/physics/JointPassSolver.h"

#include "engine/physics/DrivenJoint.h"

#include <cstring>

namespace gb {

btScalar JointPassSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info,
                                                       btIDebugDraw* debugDrawer) {
    // Bullet's setup has to run first: it calls convertJoints and fills the order pool that is
    // copied below.
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // One joint of another kind clears the flag for the whole group; a group without joints leaves
    // it true.
    onlyDrivenJoints_ = true;
    for (int i = 0; i < numConstraints; ++i)
        onlyDrivenJoints_ =
            onlyDrivenJoints_ && constraints[i]->getUserConstraintType() == DrivenJoint::kConstraintType;
    const int rows = m_orderNonContactConstraintPool.size();
    wanting_.resizeNoInitialize(rows);
    // The list starts with every joint row, in solving order. The late passes shrink it, so it is
    // filled anew for each solve.
    for (int j = 0; j < rows; ++j) wanting_[j] = m_orderNonContactConstraintPool[j];
    return result;
}

namespace {

bool turnsFreely(const btTypedConstraint& joint) {
    // The comparison is exact, and a factor such as (1, 0, 1) sends the joint to Bullet's
    // convertJoint, because convertDrivenJoint leaves the factor out of its products.
    const btVector3 one(1, 1, 1);
    return joint.getRigidBodyA().getAngularFactor() == one && joint.getRigidBodyB().getAngularFactor() == one;
}

}  // namespace

// Bullet's own conversion of joints into solver rows, with the robot's joints converted by the cheaper
// convertDrivenJoint (the same numbers: see there).
void JointPassSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info) {
    for (int j = 0; j < numConstraints; ++j) {
        constraints[j]->buildJacobian();
        constraints[j]->internalSetAppliedImpulse(0);
    }
    // Rows are counted before any is filled, since the pool must have its final size before
    // pointers into it are handed out.
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* feedback = constraints[i]->getJointFeedback()) {
            feedback->m_appliedForceBodyA.setZero();
            feedback->m_appliedTorqueBodyA.setZero();
            feedback->m_appliedForceBodyB.setZero();
            feedback->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            // For a DrivenJoint this also measures the limits that getInfo2 reads later, so the
            // bodies must keep their poses between the two loops.
            constraints[i]->getInfo1(&info1);
        } else {
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (info1.m_numConstraintRows) {
            btTypedConstraint& constraint = *constraints[i];
            // Bodies are passed on as indices because fetching one may grow the solver body pool
            // and move its entries.
            const int bodyA = getOrInitSolverBody(constraint.getRigidBodyA(), info.m_timeStep);
            const int bodyB = getOrInitSolverBody(constraint.getRigidBodyB(), info.m_timeStep);
            btSolverConstraint* rows = &m_tmpSolverNonContactConstraintPool[row];
            if (constraint.getUserConstraintType() == DrivenJoint::kConstraintType && turnsFreely(constraint))
                convertDrivenJoint(rows, constraint, info1.m_numConstraintRows, bodyA, bodyB, info);
            else
                convertJoint(rows, &constraint, info1, bodyA, bodyB, info);
        }
        // Each joint's rows lie side by side: counts of 6, 0 and 3 give first rows 0, 6 and 6, and
        // the joint with 0 rows is skipped.
        row += info1.m_numConstraintRows;
    }
}

// Bullet's convertJoint, step for step, for a joint whose bodies turn freely on every axis (angular factor
// 1, as every robot piece): each body's inverse inertia times a row's angular axis is worked out once where
// Bullet works it out twice, and a body that cannot move (the world's) adds its zeros without the products.
void JointPassSolver::convertDrivenJoint(btSolverConstraint* rows, btTypedConstraint& joint, int numRows,
                                         int bodyA, int bodyB, const btContactSolverInfo& info) {
    // A positive override replaces the world's count, whether larger or smaller.
    const int passes = joint.getOverrideNumSolverIterations() > 0 ? joint.getOverrideNumSolverIterations()
                                                                  : info.m_numIterations;
    // Bullet iterates up to this maximum. With 10 world iterations and an override of 30, passes
    // 10 to 29 run for joint rows only.
    m_maxOverrideNumSolverIterations = btMax(m_maxOverrideNumSolverIterations, passes);
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& row = rows[j];
        // getInfo2 relies on the zeros: a ball row writes one linear entry per body, and drive and
        // limit rows write no linear part at all.
        std::memset(static_cast<void*>(&row), 0, sizeof(btSolverConstraint));
        // Open limits are the default for rows that set none, such as the ball rows, which must
        // pull both ways.
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        row.m_solverBodyIdA = bodyA;
        row.m_solverBodyIdB = bodyB;
        row.m_overrideNumSolverIterations = passes;
    }
    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1 / info.m_timeStep;
    info2.erp = info.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    // getInfo2 writes straight into the solver rows. The skip is one row's size counted in
    // btScalars, so index r + rowskip is the same field in the next row.
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    // m_rhs carries the joint's wanted speed until the loop below reads it and replaces it with an
    // impulse.
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    joint.getInfo2(&info2);

    const btRigidBody& a = joint.getRigidBodyA();
    const btRigidBody& b = joint.getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyB];
    const btVector3 zero(0, 0, 0);
    // This step's force and torque impulses join the velocities, so the rows already answer
    // gravity and loads in the same step. A solver body without an original body has none to add.
    const btVector3 forceA = solverA.m_originalBody ? solverA.m_externalForceImpulse : zero;
    const btVector3 torqueA = solverA.m_originalBody ? solverA.m_externalTorqueImpulse : zero;
    const btVector3 forceB = solverB.m_originalBody ? solverB.m_externalForceImpulse : zero;
    const btVector3 torqueB = solverB.m_originalBody ? solverB.m_externalTorqueImpulse : zero;
    const btVector3 velocityA = a.getLinearVelocity() + forceA, spinA = a.getAngularVelocity() + torqueA;
    const btVector3 velocityB = b.getLinearVelocity() + forceB, spinB = b.getAngularVelocity() + torqueB;
    const btScalar threshold = joint.getBreakingImpulseThreshold();
    const bool movesB = b.getInvMass() != 0;
    for (int j = 0; j < numRows; ++j) {
        btSolverConstraint& row = rows[j];
        // The breaking threshold bounds the impulse on both sides: with a threshold of 50,
        // infinite limits become ±50 while ±20 stays as it is.
        if (row.m_upperLimit >= threshold) row.m_upperLimit = threshold;
        if (row.m_lowerLimit <= -threshold) row.m_lowerLimit = -threshold;
        // Bullet reads this pointer back as the joint after solving, to record its impulse and
        // disable it if it broke.
        row.m_originalContactPoint = &joint;
        row.m_angularComponentA = a.getInvInertiaTensorWorld() * row.m_relpos1CrossNormal;
        btScalar sum = (row.m_contactNormal1 * a.getInvMass()).dot(row.m_contactNormal1);
        sum += row.m_angularComponentA.dot(row.m_relpos1CrossNormal);
        if (movesB) {
            row.m_angularComponentB = b.getInvInertiaTensorWorld() * row.m_relpos2CrossNormal;
            sum += (row.m_contactNormal2 * b.getInvMass()).dot(row.m_contactNormal2);
            sum += row.m_angularComponentB.dot(row.m_relpos2CrossNormal);
        } else {
            row.m_angularComponentB = zero;
        }
        // The sum is the row's inverse effective mass and its reciprocal turns a speed into an
        // impulse. A linear row through the centre of a body with inverse mass 0.5, against the
        // world, gives 0.5 and so 2. A sum near zero yields 0, and the row then has no effect.
        row.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1 / sum : 0;
        // The second body's axes already carry the minus sign, so its part is added.
        const btScalar relativeVelocity =
            row.m_contactNormal1.dot(velocityA) + row.m_relpos1CrossNormal.dot(spinA) +
            (row.m_contactNormal2.dot(velocityB) + row.m_relpos2CrossNormal.dot(spinB));
        const btScalar positionalError = row.m_rhs;
        const btScalar velocityError = 0 - relativeVelocity * info2.m_damping;
        // With a factor of 2, a wanted speed of 0.5, a relative velocity of 0.2 and damping 1, the
        // impulse is 2 · 0.5 − 2 · 0.2 = 0.6.
        row.m_rhs = positionalError * row.m_jacDiagABInv + velocityError * row.m_jacDiagABInv;
        row.m_appliedImpulse = 0;
    }
}

// Bullet's pass within the world's passes, row for row, less its walk over every joint to call the solving
// step of Bullet's older joint kinds, which a DrivenJoint does not have.
btScalar JointPassSolver::solveWorldPass(int iteration) {
    btScalar residual = 0;
    const int jointRows = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < jointRows; ++j) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        // A joint with an override of 4 takes part in passes 0 to 3 only.
        if (iteration >= row.m_overrideNumSolverIterations) continue;
        const btScalar r = resolveSingleConstraintRowGenericSIMD(
            m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        // The residual is the largest squared change of the pass, which Bullet compares with its
        // threshold to end the iterations early.
        residual = btMax(residual, r * r);
    }
    // Contacts come before friction, whose bounds depend on the normal impulses just found.
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        const btScalar r = resolveSingleConstraintRowLowerLimitSIMD(
            m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, r * r);
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar normal = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (normal <= 0) continue;
        // Bounds follow the current normal impulse: friction 0.36 under an impulse of 10 allows
        // ±3.6 in this pass.
        row.m_lowerLimit = -(row.m_friction * normal);
        row.m_upperLimit = row.m_friction * normal;
        const btScalar r = resolveSingleConstraintRowGenericSIMD(
            m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, r * r);
    }
    const int rolling = m_tmpSolverContactRollingFrictionConstraintPool.size();
    for (int j = 0; j < rolling; ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar normal = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (normal <= 0) continue;
        // Rolling friction grows with the normal impulse only up to the coefficient itself: for
        // 0.1, an impulse of 0.5 allows 0.05, but 5 allows 0.1 rather than 0.5.
        const btScalar magnitude = btMin(row.m_friction * normal, row.m_friction);
        row.m_lowerLimit = -magnitude;
        row.m_upperLimit = magnitude;
        const btScalar r = resolveSingleConstraintRowGenericSIMD(
            m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, r * r);
    }
    return residual;
}

btScalar JointPassSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // A shuffled order, contacts interleaved with friction and joints of Bullet's older kind are Bullet's
    // own pass to keep.
    const int unusual = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    if ((info.m_solverMode & unusual) != 0 || (iteration < info.m_numIterations && !onlyDrivenJoints_))
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies,
                                                                         manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    // Past the world's count only joint rows are left to solve, so groups with other kinds of
    // joint also continue below.
    if (iteration < info.m_numIterations) return solveWorldPass(iteration);
    btScalar residual = 0;
    bool moved = false;
    int kept = 0;
    for (int k = 0; k < wanting_.size(); ++k) {
        const int index = wanting_[k];
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[index];
        // A row out of passes is dropped for good, as the iteration number only rises within a
        // solve. Dropping the middle one of 4, 7, 9 leaves 4, 9; kept never overtakes k, so
        // compacting in place is sound.
        if (iteration >= row.m_overrideNumSolverIterations) continue;
        const btScalar before = row.m_appliedImpulse;
        const btScalar r = resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                             m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, r * r);
        // The change is measured against the impulse itself, so large and small rows settle alike.
        // A row staying at zero compares 0 > 0 and counts as settled.
        moved = moved || btFabs(row.m_appliedImpulse - before) > kSettled * btFabs(row.m_appliedImpulse);
        wanting_[kept++] = index;
    }
    // A pass that moved no row's impulse beyond rounding leaves the next one nothing to do but rounding:
    // the rows that still want passes (a pelvis alone after its limbs are done) are settled.
    wanting_.resizeNoInitialize(moved ? kept : 0);
    // Once the list is empty, a further pass skips the loop and returns 0.
    return residual;
}

}  // namespace gb
