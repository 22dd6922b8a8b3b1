// The finite-element model of one mooring line for the frequency-domain
// analysis, and the set-up routines that fill it.
//
// Model axes are the caller's axes turned half a turn about x: (x, y, z)
// becomes (x, -y, -z), z up with the still-water level at z = 0.  Every
// array keeps the model's 1-based meaning: entry i of a list is [i - 1];
// entry (i, j) of a table with leading dimension n is [(i - 1) + (j - 1) n].
// Two-node bar elements, three translational degrees of freedom a node; the
// three of node 1 (anchor) and of node NNOD (fairlead) are prescribed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace talvex {

// A signed count or offset of the model's storage as an index of its vectors.
inline std::size_t ix(long i) { return static_cast<std::size_t>(i); }

// Model constants (gravity is the program's GRAVITY_F): sea-water density,
// rho pi / 4, 1/2 rho, and 1/2 rho sqrt(8 / pi) (the linearised drag factor
// per unit length and diameter).
inline constexpr float FE_RHO = 1025.0f;
inline constexpr float FE_ADDED_MASS_FACTOR = 805.03314f;
inline constexpr float FE_DRAG_FACTOR = 512.5f;
inline constexpr float FE_LIN_DRAG_FACTOR = 817.83167f;

// Structural damping of the model: proportional to the stiffness (s), none
// proportional to the mass.
inline constexpr float FE_STIFFNESS_DAMPING = 0.05f;
// Seabed springs under a line in bottom contact: normal to the seabed the
// submerged weight per length over half the diameter of the line's first
// segment (N/m per m of line), along it this fraction of that.
inline constexpr float FE_SEABED_TANGENTIAL_FRACTION = 0.01f;
inline float FE_SEABED_STIFFNESS(float uwiw, float dia) { return uwiw / (0.5f * dia); }

// Leading dimensions of the model tables.
inline constexpr int FE_SEGTAB_LD = 24, FE_SEGPROP_LD = 36, FE_GEOM_LD = 10, FE_STATE_LD = 16;
// Leading dimensions of the caller's segment and buoy tables.
inline constexpr int FE_SEGINT_LD = 5, FE_SEGREAL_LD = 29, FE_BUOYINT_LD = 2, FE_BUOYREAL_LD = 17;

// The arrays of one line model, named as the routines name them.
struct FE_LINE_MODEL {
    std::vector<int> FE_KEY_DATA = std::vector<int>(100);
    std::vector<int> FE_INT_PARAMS_1 = std::vector<int>(50);
    std::vector<int> FE_INT_PARAMS_2 = std::vector<int>(50);
    std::vector<float> FE_REAL_PARAMS = std::vector<float>(50);
    std::vector<float> FE_REAL_WORK = std::vector<float>(35);
    std::vector<float> FE_ENVIRONMENT = std::vector<float>(15);
    // Holds the vessel reference position (V1, V2, V3, 0, 0, 0) as the line
    // tension hands it over, in model axes: the lever arm of the fairlead
    // motion is the node position minus this vector.
    std::vector<double> FAIRLEAD_OFFSET = std::vector<double>(6);
    std::vector<int> SEGMENT_TABLE;                                             // (24, NSEG)
    std::vector<float> SEGMENT_PROPERTIES;                                      // (36, NSEG)
    std::vector<int> EA_TABLE_START;                                            // NSEG + 1
    std::vector<float> EA_TABLE;                                                // NEA
    std::vector<int> ELEMENT_SEGMENT;                                           // NEL
    std::vector<double> ELEMENT_GEOMETRY;                                       // (10, NEL)
    std::vector<double> ELEMENT_AXES;                                           // (9, NEL)
    std::vector<double> ELEMENT_STATE;                                          // (16, NEL)
    std::vector<float> INERTIA_COEFFS;                                          // (3, NEL)
    std::vector<float> DRAG_FACTORS;                                            // 6 NEL, first 3 NEL as (3, NEL)
    std::vector<int> BUOY_ATTACH;                                               // (3, NB)
    std::vector<float> BUOY_PROPERTIES;                                         // (9, NB)
    std::vector<double> NODE_COORDS;                                            // (3, NNOD)
    std::vector<double> NODE_STATIC_VECTORS;                                    // (3, NNOD) current at the nodes
    std::vector<int> ELEMENT_MARKS;                                             // NEL
    std::vector<int> NODE_MARKS;                                                // NNOD
    std::vector<double> ELEMENT_STIFFNESS, ELEMENT_MASS, ELEMENT_FORCE_MATRIX;  // (36, NEL) each
    std::vector<double> SYSTEM_STIFFNESS, SYSTEM_MASS;                          // skyline length each
    std::vector<double> PRESCRIBED_RHS;                                         // (NEQ, 6)
    std::vector<int> ELEM_NODES;                                                // 2 NEL
    std::vector<int> ELEM_NODE_START;                                           // NEL + 1
    std::vector<int> NODE_DOF_START;                                            // NNOD + 1
    std::vector<int> MSC;                                                       // NDOF
    std::vector<int> MPMCEQ;                                                    // 7
    std::vector<int> CEQ_DOFS;                                                  // 6
    std::vector<double> CEQ_COEFFS;                                             // 6
    std::vector<int> DOF_EQUATION;                                              // NDOF
    std::vector<int> MSKY;                                                      // NEQ
    std::vector<int> ASSEMBLY_PARAMS = std::vector<int>(50);
    std::vector<double> ANALYSIS_FREQS, ANALYSIS_REALS;
};

// Counts of a line taken from the caller's segment rows (5, NSEG).
struct FE_COUNTS {
    int NSEG = 0, NEL = 0, NNOD = 0, NDOF = 0, NEQ = 0, NB = 0, NEA = 0;
};
FE_COUNTS fe_counts(int NSEG, std::span<const int> segment_ints);

// Sizes every array of the model for the counts (zero-filled); the system
// matrices stay empty until their skyline length is known.
void fe_size_model(FE_LINE_MODEL& m, const FE_COUNTS& c);

// The error or warning report of the line-dynamics routines on unit: a
// blank line, two (IERR = 0: three) lines after three blanks, a blank line.
// IERR = 0 becomes -1; other values are kept.
void FD_ERROR_REPORT(std::string_view name, int label, int unit, int& IERR);

// Control arrays of the analysis: element and node marks, the integer and
// real parameters (water depth, analysis frequencies FREQS(NFREQ)).
void FEM_CONTROL_INIT(std::span<const int> FE_KEY_DATA, std::span<int> FE_INT_PARAMS_1,
                      std::span<int> FE_INT_PARAMS_2, std::span<int> ELEMENT_MARKS,
                      std::span<float> FE_REAL_WORK, std::span<float> FE_REAL_PARAMS,
                      std::span<int> NODE_MARKS, float depth, std::span<const float> FREQS, int NFREQ);

// Fills the model from the caller's segment (5, NSEG) and (29, NSEG), buoy
// (2, .) and (17, .) tables, static node positions (3, NNOD) and tensions
// (NNOD), node currents (3, NNOD) and six-component vessel vector.
void INISYS(std::span<const int> FE_KEY_DATA, std::span<int> SEGMENT_TABLE,
            std::span<float> SEGMENT_PROPERTIES, std::span<float> EA_TABLE,
            std::span<int> EA_TABLE_START, std::span<double> ELEMENT_GEOMETRY,
            std::span<int> ELEMENT_SEGMENT, std::span<int> BUOY_ATTACH,
            std::span<float> BUOY_PROPERTIES, std::span<double> NODE_COORDS,
            std::span<float> FE_ENVIRONMENT, std::span<double> NODE_STATIC_VECTORS,
            std::span<float> INERTIA_COEFFS, std::span<float> DRAG_FACTORS,
            std::span<const int> seg_ints, std::span<const float> seg_reals,
            std::span<const int> buoy_ints, std::span<const float> buoy_reals,
            std::span<const float> node_positions, std::span<const float> node_tensions,
            std::span<const float> node_currents, std::span<const float> vessel_vector,
            std::span<double> FAIRLEAD_OFFSET, float depth, float x3ganc);

// Numbers nodes, elements and degrees of freedom, prescribes the six end
// degrees of freedom and prepares the skyline storage (PRASS).  status 0,
// or -1 after a report on unit.
void BUILDFEM(std::span<const int> FE_KEY_DATA, std::span<int> ASSEMBLY_PARAMS,
              std::span<int> ELEM_NODES, std::span<int> ELEM_NODE_START, std::span<int> MSC,
              std::span<int> NODE_DOF_START, std::span<int> CEQ_DOFS, std::span<int> MPMCEQ,
              std::span<int> DOF_EQUATION, std::span<int> MSKY, std::span<double> CEQ_COEFFS, int unit,
              int& status);

// Vessel transfer functions (2, NDIR, NFRQ, 6) into model axes: directions
// 2 pi - beta in reverse order, values negated on degrees of freedom 1 and 4.
void FEM_VESSEL_RAO_PREP(std::span<float> RAO_VALUES, std::span<float> RAO_FREQS,
                         std::span<float> RAO_DIRS, std::span<const float> vessel_values,
                         std::span<const float> vessel_freqs, std::span<const float> vessel_dirs);

}  // namespace talvex
