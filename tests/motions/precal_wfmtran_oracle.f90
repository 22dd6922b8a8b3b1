! Data records of the transfer-function listing for the test table, written
! by gfortran's own formatted output: 2 frequencies (0.5 and 1.0 rad/s),
! one direction (0 rad), six motions; H(i,1,m) = (0.37 m - 0.9 i,
! 0.11 m i - 0.25), except H(1,1,6) = (0, 0).
program precal_wfmtran_oracle
  implicit none
  real :: fre(2), dir(1), re, im, period, direction, modulus, argument
  integer :: i, j, m

  fre = (/ 0.5, 1.0 /)
  dir = (/ 0.0 /)
  do i = 2, 1, -1
    period = 2.0 * 3.1415927 / fre(i)
    do j = 1, 1
      direction = dir(j) * 57.295776
      do m = 1, 6
        re = 0.37 * real(m) - 0.9 * real(i)
        im = 0.11 * real(m) * real(i) - 0.25
        if (i == 1 .and. m == 6) then
          re = 0.0
          im = 0.0
        end if
        modulus = real(sqrt(dble(re)**2 + dble(im)**2))
        if (abs(re) < 1.1754944e-37 .and. abs(im) < 1.1754944e-37) then
          argument = 0.0
        else
          argument = atan2(im, re) * 180.0 / 3.1415927
        end if
        write (*, '(F8.2,F8.2,I5,4E14.5)') period, direction, m, modulus, argument, re, im
      end do
    end do
  end do
end program precal_wfmtran_oracle
