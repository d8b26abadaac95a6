#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <LinearMath/btAlignedObjectArray.h>

namespace gb {

/// Bullet's sequential impulse solver, with the same results up to rounding, for worlds where a few joints
/// ask for many more passes than the rest (a robot's pelvis asks for 100, its legs for the world's 10).
///
/// Once the world's own passes are done, Bullet's pass solves only the joint rows that asked for more, but
/// still walks every joint row to find them. Here those passes walk a list of the rows still wanting passes,
/// kept in the solver's order and shortened as rows run out, so each row is solved exactly when and in the
/// order it would be. They end once a pass moves no row's impulse by more than a few parts in a million:
/// the passes left would change the result by rounding only.
class JointPassSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& info) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    btScalar solveWorldPass(int iteration);
    void convertDrivenJoint(btSolverConstraint* rows, btTypedConstraint& joint, int numRows, int bodyA,
                            int bodyB, const btContactSolverInfo& info);

    static constexpr btScalar kSettled = btScalar(4e-6);
    bool onlyDrivenJoints_ = true;       // this batch has no joint of Bullet's older kinds
    btAlignedObjectArray<int> wanting_;  // indices into the joint row pool, in solving order
};

}  // namespace gb
