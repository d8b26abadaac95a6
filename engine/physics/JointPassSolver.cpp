#include "engine/physics/JointPassSolver.h"

namespace gb {

btScalar JointPassSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info,
                                                       btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    const int rows = m_orderNonContactConstraintPool.size();
    wanting_.resizeNoInitialize(rows);
    for (int j = 0; j < rows; ++j) wanting_[j] = m_orderNonContactConstraintPool[j];
    return result;
}

btScalar JointPassSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Within the world's passes contacts and every joint are solved: Bullet's own pass. A shuffled order
    // is Bullet's to keep as well.
    if (iteration < info.m_numIterations || (info.m_solverMode & SOLVER_RANDMIZE_ORDER) != 0)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies,
                                                                         manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    btScalar residual = 0;
    bool moved = false;
    int kept = 0;
    for (int k = 0; k < wanting_.size(); ++k) {
        const int index = wanting_[k];
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[index];
        if (iteration >= row.m_overrideNumSolverIterations) continue;
        const btScalar before = row.m_appliedImpulse;
        const btScalar r = resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                             m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        residual = btMax(residual, r * r);
        moved = moved || btFabs(row.m_appliedImpulse - before) > kSettled * btFabs(row.m_appliedImpulse);
        wanting_[kept++] = index;
    }
    // A pass that moved no row's impulse beyond rounding leaves the next one nothing to do but rounding:
    // the rows that still want passes (a pelvis alone after its limbs are done) are settled.
    wanting_.resizeNoInitialize(moved ? kept : 0);
    return residual;
}

}  // namespace gb
